#!/usr/bin/env python3
"""A throw-away FTP server for the homepage export tests.

Serves one folder to one account on 127.0.0.1, on a free port that it prints
as its first line. With --cert it speaks explicit FTPS only (plain commands
and plain data are refused). With --drop NAME it closes the control
connection when the client starts to store a file of that name, once.
"""
import argparse
import logging
import os

from OpenSSL import SSL

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--drop")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    base = TLS_FTPHandler if args.cert else FTPHandler
    dropped = []

    class Handler(base):
        def ftp_STOR(self, file, mode="w"):
            if args.drop and not dropped and os.path.basename(file) == args.drop:
                dropped.append(file)
                self.close()
                return None
            return super().ftp_STOR(file, mode)

    Handler.authorizer = authorizer
    if args.cert:
        class DataHandler(TLS_DTPHandler):
            # curl starts the data connection's TLS handshake before it sends
            # the transfer command; pyftpdlib would take the early ClientHello
            # for a closed connection and drop it.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler
        # A context of our own: curl resumes the control connection's TLS
        # session on every data connection, which needs a session context.
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(args.cert)
        context.use_privatekey_file(args.key)
        context.set_session_id(b"morvendo-test")
        Handler.ssl_context = context
        Handler.tls_control_required = True
        Handler.tls_data_required = True

    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
