#!/usr/bin/python3
"""vsftpd on 127.0.0.1 for the upload tests, with a configuration of its own.

It runs as the user who starts it and lets the anonymous login read and write --root, so no
system account is needed. --tls chooses plain FTP, explicit TLS for the control connection
only, explicit TLS with protected data, or implicit TLS; with TLS, the data connections must
resume the control connection's TLS session, as vsftpd requires by default. See daemon.py for
how it starts and stops.
"""

import os

import daemon

TLS_SETTINGS = {
    "none": [],
    "explicit": ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                 "force_anon_data_ssl=NO"],
    "explicit-data": ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                      "force_anon_data_ssl=YES"],
    "implicit": ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                 "force_anon_data_ssl=YES", "implicit_ssl=YES"],
}


def main():
    args = daemon.parser(TLS_SETTINGS).parse_args()

    port = daemon.free_port()
    empty = os.path.join(args.work, "vsftpd-empty")
    os.makedirs(empty, exist_ok=True)
    settings = [
        "listen=YES", "listen_address=127.0.0.1", f"listen_port={port}", "background=NO",
        "run_as_launching_user=YES", "anonymous_enable=YES", "no_anon_password=YES",
        f"anon_root={os.path.abspath(args.root)}", "write_enable=YES", "anon_upload_enable=YES",
        "anon_mkdir_write_enable=YES", "anon_other_write_enable=YES", "anon_umask=022",
        "local_enable=NO", f"secure_chroot_dir={empty}", "isolate=NO", "isolate_network=NO",
        "seccomp_sandbox=NO", "xferlog_enable=NO", "syslog_enable=NO", "connect_from_port_20=NO",
    ] + TLS_SETTINGS[args.tls]
    if args.tls != "none":
        settings += [f"rsa_cert_file={args.cert}", f"rsa_private_key_file={args.key}"]
    config = os.path.join(args.work, "vsftpd.conf")
    with open(config, "w") as out:
        out.write("\n".join(settings) + "\n")
    daemon.serve(["/usr/sbin/vsftpd", config], port, args.lifetime)


if __name__ == "__main__":
    main()
