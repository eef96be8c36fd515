#!/usr/bin/python3
"""An SFTP server on 127.0.0.1 for the upload tests, on asyncssh.

One user, --user with --password, works in --root, which the user sees as "/"; no system
account is involved. The host key is read from --host-key, or made there (with its public half
beside it, ".pub") when the file does not exist, so that a test can restart the server with the
same key or give it a new one; the key's SHA-256 fingerprint, as asyncssh computes it, goes to a
".fingerprint" file beside it. Prints "PORT <number>" once it listens; stops when terminated or
after --lifetime seconds.
"""

import argparse
import asyncio
import os
import warnings

warnings.simplefilter("ignore")  # asyncssh's old ciphers make the crypto library complain

import asyncssh  # noqa: E402


def host_key(path):
    if not os.path.exists(path):
        key = asyncssh.generate_private_key("ssh-ed25519")
        key.write_private_key(path)
        key.write_public_key(path + ".pub")
    key = asyncssh.read_private_key(path)
    with open(path + ".fingerprint", "w") as out:
        out.write(key.get_fingerprint("sha256"))
    return key


def server_class(user, password):
    class PasswordServer(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, offered):
            return username == user and offered == password

    return PasswordServer


async def serve(args):
    root = os.path.abspath(args.root).encode()
    server = await asyncssh.listen(
        "127.0.0.1", 0, server_host_keys=[host_key(args.host_key)],
        server_factory=server_class(args.user, args.password),
        sftp_factory=lambda channel: asyncssh.SFTPServer(channel, chroot=root), allow_scp=False)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    await asyncio.sleep(args.lifetime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--host-key", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
