#!/usr/bin/python3
"""proftpd on 127.0.0.1 for the upload tests, with a configuration of its own.

The program comes from Debian's packages unpacked into --proftpd (the build does that; they
are not installed). One virtual user, --user with --password, lives in a password file of the
test's own and works in --root, so no system account is needed. --tls as for vsftpd_server.py;
with TLS, data connections must resume the control connection's TLS session, as proftpd requires
by default. See daemon.py for how it starts and stops.
"""

import grp
import os
import pwd
import subprocess

import daemon

TLS_SETTINGS = {
    "none": [],
    "explicit": ["TLSEngine on", "TLSRequired ctrl"],
    "explicit-data": ["TLSEngine on", "TLSRequired on"],
    "implicit": ["TLSEngine on", "TLSRequired on", "TLSOptions UseImplicitSSL"],
}


def password_hash(password):
    result = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password, text=True,
                            capture_output=True, check=True)
    return result.stdout.strip()


def main():
    parser = daemon.parser(TLS_SETTINGS)
    parser.add_argument("--proftpd", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    port = daemon.free_port()
    root = os.path.abspath(args.root)
    uid, gid = os.getuid(), os.getgid()
    users = os.path.join(args.work, "proftpd.passwd")
    with open(os.open(users, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as out:
        out.write(f"{args.user}:{password_hash(args.password)}:{uid}:{gid}::{root}:/bin/false\n")
    settings = [
        "ServerType standalone", "DefaultAddress 127.0.0.1", "SocketBindTight on", f"Port {port}",
        "UseIPv6 off", f"User {pwd.getpwuid(uid).pw_name}", f"Group {grp.getgrgid(gid).gr_name}",
        "RootLogin on", "WtmpLog off", "UseReverseDNS off", "DelayTable none",
        "AuthOrder mod_auth_file.c", f"AuthUserFile {users}", "RequireValidShell off",
        f"PidFile {args.work}/proftpd.pid", f"ScoreboardFile {args.work}/proftpd.scoreboard",
        f"SystemLog {args.work}/proftpd.log", "TransferLog none", "AllowOverwrite on",
        f"ModulePath {args.proftpd}/usr/lib/proftpd",
    ]
    if os.geteuid() == 0:
        settings.append("DefaultRoot ~")
    if args.tls != "none":
        settings += ["LoadModule mod_tls.c", f"TLSRSACertificateFile {args.cert}",
                     f"TLSRSACertificateKeyFile {args.key}", f"TLSLog {args.work}/tls.log"]
        settings += TLS_SETTINGS[args.tls]
    config = os.path.join(args.work, "proftpd.conf")
    with open(config, "w") as out:
        out.write("\n".join(settings) + "\n")
    daemon.serve([f"{args.proftpd}/usr/sbin/proftpd", "--nodaemon", "--config", config], port,
                 args.lifetime)


if __name__ == "__main__":
    main()
