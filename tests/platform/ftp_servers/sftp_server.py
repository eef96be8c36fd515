#!/usr/bin/python3
"""An OpenSSH server on 127.0.0.1 that offers only SFTP, for the FTP client tests.

Needs root. It makes sure the login --user exists (a system account without a home or shell of
its own, created on first use and left in place), sets its password, hands it --root and what is
in it, and starts
every SFTP session in that folder. Host key and configuration go to --work. Prints
"PORT <number>" once sshd accepts connections; stops sshd when terminated or after --lifetime
seconds.
"""

import argparse
import os
import pwd
import signal
import socket
import subprocess
import sys
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def ensure_user(name, password):
    try:
        pwd.getpwnam(name)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", name], check=True)
    subprocess.run(["chpasswd"], input=f"{name}:{password}\n", text=True, check=True)
    return pwd.getpwnam(name)


def write_config(work, root, user):
    key = os.path.join(work, "ssh_host_key")
    if not os.path.exists(key):
        subprocess.run(["ssh-keygen", "-q", "-t", "ecdsa", "-N", "", "-f", key], check=True)
    config = os.path.join(work, "sshd_config")
    with open(config, "w") as out:
        out.write(f"""ListenAddress 127.0.0.1
HostKey {key}
PidFile none
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication no
PermitRootLogin no
AllowUsers {user}
Subsystem sftp internal-sftp
ForceCommand internal-sftp -d {root}
LogLevel FATAL
""")
    return config


def wait_until_listening(sshd, port, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and sshd.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()

    account = ensure_user(args.user, args.password)
    for folder, _, files in os.walk(args.root):
        for path in [folder] + [os.path.join(folder, name) for name in files]:
            os.chown(path, account.pw_uid, account.pw_gid)
    config = write_config(args.work, args.root, args.user)
    os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # sshd's privilege separation folder

    port = free_port()
    sshd = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config, "-p", str(port)])
    signal.signal(signal.SIGTERM, lambda *_: (sshd.terminate(), sys.exit(0)))
    if not wait_until_listening(sshd, port, 10):
        sshd.terminate()
        sys.exit("sshd did not start")
    print("PORT", port, flush=True)
    try:
        sshd.wait(timeout=args.lifetime)
    except subprocess.TimeoutExpired:
        sshd.terminate()


if __name__ == "__main__":
    main()
