#!/usr/bin/python3
"""An FTP server on pyftpdlib on 127.0.0.1 for the FTP client and upload tests.

Prints "PORT <number>" once it listens, then serves one user from --root until it is stopped or
--lifetime seconds have passed. --drop-after and --stall-after misbehave during uploads: the
first closes the whole session after that many bytes, the second stops reading them and prints
"STALLED".
--read-limit makes it read uploads at that many bytes a second at most, so that a test can
act in the middle of a file. --journal names a file that gets a line for every file received ("STORED <path>") and every
SITE CHMOD ("CHMOD <mode> <path>"), paths below --root, in the order they happen.
"""

import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import (DTPHandler, FTPHandler, ThrottledDTPHandler, TLS_DTPHandler,
                                TLS_FTPHandler)
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer


def data_handler(base, drop_after, stall_after):
    class DataHandler(base):
        received = 0

        def readable(self):
            # libcurl starts a data channel's TLS handshake before the transfer command, when
            # pyftpdlib would still take the channel for an idle one and close it.
            return getattr(self, "_ssl_accepting", False) or super().readable()

        def recv(self, size):
            chunk = super().recv(size)
            self.received += len(chunk)
            if drop_after is not None and self.received >= drop_after:
                self.cmd_channel.close()
                raise RetryError
            if stall_after is not None and self.received >= stall_after:
                self.del_channel()  # the socket stays open but nothing reads it any more
                print("STALLED", flush=True)
            return chunk

    return DataHandler


class ImplicitTlsHandler(TLS_FTPHandler):
    """TLS from the first byte: the greeting waits for the handshake."""

    def handle(self):
        self.secure_connection(self.ssl_context)

    def handle_ssl_established(self):
        TLS_FTPHandler.handle(self)


def command_handler(base, root, journal):
    def note(line):
        if journal:
            with open(journal, "a") as out:
                out.write(line + "\n")

    class CommandHandler(base):
        def on_file_received(self, file):
            note("STORED " + os.path.relpath(file, root))

        def ftp_SITE_CHMOD(self, path, mode):
            note("CHMOD %s %s" % (mode, os.path.relpath(path, root)))
            return super().ftp_SITE_CHMOD(path, mode)

    return CommandHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", choices=["none", "explicit", "explicit-data", "implicit"],
                        default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--drop-after", type=int)
    parser.add_argument("--stall-after", type=int)
    parser.add_argument("--read-limit", type=int)
    parser.add_argument("--journal")
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.tls == "none":
        handler, dtp = FTPHandler, DTPHandler
        if args.read_limit:
            dtp = ThrottledDTPHandler
            dtp.read_limit = args.read_limit
    else:
        handler = ImplicitTlsHandler if args.tls == "implicit" else TLS_FTPHandler
        dtp = TLS_DTPHandler
        handler.certfile = args.cert
        handler.keyfile = args.key
        handler.tls_control_required = True
        handler.tls_data_required = args.tls in ("explicit-data", "implicit")
    handler = command_handler(handler, os.path.realpath(args.root), args.journal)
    handler.authorizer = authorizer
    handler.dtp_handler = data_handler(dtp, args.drop_after, args.stall_after)

    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.socket.getsockname()[1], flush=True)
    server.ioloop.call_later(args.lifetime, lambda: os._exit(0))
    server.serve_forever()


if __name__ == "__main__":
    main()
