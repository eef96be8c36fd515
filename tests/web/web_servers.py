#!/usr/bin/env python3
"""The web servers the handler tests run a published site on, each on 127.0.0.1 with a free port,
a configuration of the test's own and mail captured whole, one file a mail: PHP's built-in server
and Apache with mod_php. Both stop when asked, and on exit of this process.

Run as a program, it serves one site for a test in another language:
  web_servers.py php|apache SITE WORK
prints "port N" once the server listens, "mails FOLDER" where each mail lands as a file named
mail-*, and "requests PATH" of a log with a line per request ("GET /path?query"), then stops the
server when its standard input closes. PHP names the PHP command line program (default: php).
"""

import atexit
import glob
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import time


class ServerFailed(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, process, log_path, what):
    deadline = time.monotonic() + 20
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            if process.poll() is not None or time.monotonic() > deadline:
                raise ServerFailed(f"{what} did not start: " + open(log_path, errors="replace").read())
            time.sleep(0.1)


class Server:
    """What both servers share: the mail capture, the private temporary folder and stopping."""

    def __init__(self, site, work, name):
        self.site = site
        self.work = os.path.join(work, name)
        os.makedirs(self.work)
        self.mailbox = os.path.join(self.work, "mail")
        self.sendmail = os.path.join(self.work, "sendmail.sh")
        self.temp = os.path.join(self.work, "tmp")
        os.makedirs(self.temp)
        os.makedirs(self.mailbox)
        # Written aside and renamed into place, a mail is never seen half written. Mail to the
        # unreachable.example domain is refused, as by a mail server that is down.
        with open(self.sendmail, "w") as f:
            f.write(f"""#!/bin/sh
part=$(mktemp -p '{self.mailbox}' .part.XXXXXX)
cat > "$part"
if grep -q '^To: .*@unreachable\\.example' "$part"; then rm -f "$part"; exit 1; fi
mv "$part" "$(mktemp -u -p '{self.mailbox}' "mail-$(date +%s%N)-XXXXXX")"
""")
        os.chmod(self.sendmail, 0o755)
        self.port = free_port()
        self.log_path = os.path.join(self.work, "server.log")
        self.requests_log = self.log_path
        self.process = None
        atexit.register(self.stop)

    def start(self, command, what):
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(command, cwd=self.site, stdout=log, stderr=subprocess.STDOUT,
                                            start_new_session=True)
        try:
            wait_listening(self.port, self.process, self.log_path, what)
        except ServerFailed:
            self.stop()
            raise

    def stop(self):
        if self.process is None or self.process.poll() is not None:
            return
        os.killpg(self.process.pid, signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=5)

    def log(self):
        return open(self.log_path, encoding="utf-8", errors="replace").read()

    def take_mails(self):
        """The mails captured so far, as raw bytes each, oldest first; the capture starts again
        empty."""
        mails = []
        for name in sorted(name for name in os.listdir(self.mailbox) if name.startswith("mail-")):
            path = os.path.join(self.mailbox, name)
            with open(path, "rb") as f:
                mails.append(f.read())
            os.remove(path)
        return mails


class PhpServer(Server):
    """php -S: errors are shown in the answers, so a handler that leaks one fails its test. PHP's
    own upload limits lie above the handler's, which are the ones under test."""

    def __init__(self, site, work, php="php"):
        super().__init__(site, work, "php")
        self.start([php, "-d", f"sendmail_path={self.sendmail}", "-d", "display_errors=1",
                    "-d", "error_reporting=-1", "-d", "html_errors=0", "-d", f"sys_temp_dir={self.temp}",
                    "-d", "upload_max_filesize=8M", "-d", "post_max_size=16M",
                    "-S", f"127.0.0.1:{self.port}", "-t", site], "php -S")


def apache_module(name):
    found = sorted(glob.glob(f"/usr/lib/apache2/modules/{name}"))
    if not found:
        raise ServerFailed(f"Apache module {name} not found: install apache2 and libapache2-mod-php")
    return found[-1]


class ApacheServer(Server):
    """Apache with the prefork workers and mod_php, in a server root of its own. As root its
    workers run as www-data, as on a real server: the site and the capture must be theirs to use."""

    def __init__(self, site, work, workers=20):
        super().__init__(site, work, "apache")
        if shutil.which("apache2") is None:
            raise ServerFailed("apache2 not found: install apache2 and libapache2-mod-php")
        config = os.path.join(self.work, "apache2.conf")
        self.requests_log = os.path.join(self.work, "access.log")
        user = ""
        if os.geteuid() == 0:
            user = "User www-data\nGroup www-data\n"
            self.hand_over(pwd.getpwnam("www-data"))
        with open(config, "w") as f:
            f.write(f"""ServerRoot "{self.work}"
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile "{self.work}/apache2.pid"
ErrorLog "{self.log_path}"
CustomLog "{self.requests_log}" "%r"
LogLevel warn
{user}LoadModule mpm_prefork_module {apache_module("mod_mpm_prefork.so")}
LoadModule authz_core_module {apache_module("mod_authz_core.so")}
LoadModule mime_module {apache_module("mod_mime.so")}
LoadModule dir_module {apache_module("mod_dir.so")}
LoadModule php_module {apache_module("libphp*.so")}
StartServers 4
MinSpareServers 4
MaxSpareServers {workers}
MaxRequestWorkers {workers}
ServerLimit {workers}
TypesConfig /etc/mime.types
DocumentRoot "{site}"
<Directory />
    Require all denied
</Directory>
<Directory "{site}">
    Require all granted
</Directory>
<FilesMatch "\\.php$">
    SetHandler application/x-httpd-php
</FilesMatch>
php_admin_value sendmail_path "{self.sendmail}"
php_admin_value sys_temp_dir "{self.temp}"
php_admin_value upload_max_filesize 8M
php_admin_value post_max_size 16M
php_admin_flag display_errors off
php_admin_flag log_errors on
""")
        self.start(["apache2", "-f", config, "-DFOREGROUND"], "Apache")

    def hand_over(self, user):
        """The folders the workers pass through, the site, the temporary folder and the mail."""
        for folder in {os.path.dirname(self.work), self.work, os.path.dirname(self.site)}:
            os.chmod(folder, 0o755)
        for folder in (self.temp, self.mailbox):
            os.chown(folder, user.pw_uid, user.pw_gid)
        os.chmod(self.site, 0o755)
        for root, folders, files in os.walk(self.site):
            for name in folders + files:
                os.chown(os.path.join(root, name), user.pw_uid, user.pw_gid)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("php", "apache"):
        print(__doc__, file=sys.stderr)
        return 2
    site, work = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    try:
        if sys.argv[1] == "php":
            server = PhpServer(site, work, os.environ.get("PHP", "php"))
        else:
            server = ApacheServer(site, work)
    except ServerFailed as error:
        print(error, file=sys.stderr)
        return 1
    print(f"port {server.port}\nmails {server.mailbox}\nrequests {server.requests_log}", flush=True)
    sys.stdin.read()
    server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
