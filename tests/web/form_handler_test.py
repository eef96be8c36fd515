#!/usr/bin/env python3
"""Publishes a form with every element kind, serves it with PHP's built-in server and posts
submissions to the form handler: valid ones, incomplete ones and crafted ones.

Environment:
  FORMELION_CLI       the formelion-cli program (default: $FORMELION_APP_DIR/formelion-cli)
  FORMELION_HANDLER   the handler template (default: data/php/vornform.php of this source tree)
  PHP                 the PHP command line program (default: php)
"""

import email.header
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import http.client
import urllib.parse
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))

REQ_MESSAGE = "Please fill in the starred fields & try again."
SUBJECT = "Order from the shop \u2013 Caf\u00e9"
PAGE = "https://example.com/thanks.html?from=form&x=1"
AUTORESPONSE = "We will answer within two days."
OWNER = "owner@example.com"

# Written by hand in the designer's format; publishing writes it out again in its own order.
DESCRIPTION = """<?xml version="1.0" encoding="UTF-8"?>
<form url="testform.php" window="_self" method="POST" fontname="Arial" width="500" height="600"
 bkcolor="0xFFFFFF" outlinecolor="0xFFFFFF" fontcolor="0x000000" themecolor="0xFFFF99"
 fontcolor2="#000000" bkcolor2="#FFFFFF" includeresults="false" emailuser="true"
 reqmessage="Please fill in the starred fields &amp; try again."
 autoresponse="We will answer within two days." transition="0">
<hidden name="thankyoupage" value="https://example.com/thanks.html?from=form&amp;x=1"></hidden>
<hidden name="mailto" value="owner;example=com"></hidden>
<hidden name="subject" value="Order from the shop \u2013 Caf\u00e9"></hidden>
<label name="Intro" x="10" y="5" w="200" h="15" text="Order" fontname="Arial" fontcolor="0x000000" fontsize="13"></label>
<image image="logo.jpg" x="300" y="5"></image>
<textinput name="Full Name" x="10" y="30" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>
<textinput name="E-mail" x="10" y="60" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" emailbox="true"></textinput>
<textinput name="Ref.No" x="10" y="90" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
<textarea name="Message" x="10" y="120" w="200" h="60" initvalue="" wordwrap="true" required="true" bkcolor="0xFFFFFF" fontsize="12" fontname="Arial" fontcolor="0x000000"></textarea>
<checkbox name="Newsletter" x="10" y="190" w="100" h="16" label="News" labelPos="right" value="checked" fontsize="12" fontname="Arial" fontcolor="0x000000"></checkbox>
<radiobutton name="Small" x="10" y="210" w="60" h="17" label="Small" labelPos="right" groupname="Size" value="S" fontsize="12" fontname="Arial" fontcolor="0x000000"></radiobutton>
<radiobutton name="Large" x="80" y="210" w="60" h="17" label="Large" labelPos="right" groupname="Size" value="L" fontsize="12" fontname="Arial" fontcolor="0x000000"></radiobutton>
<combobox name="Colour" x="10" y="240" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="false" w="100" h="20">
  <item name="Select One..."></item><item name="Red"></item><item name="Green"></item>
</combobox>
<list name="Day" x="10" y="270" bkcolor="0xFFFFFF" fontcolor="0x000000" w="100" h="50">
  <item name="Monday"></item><item name="Tuesday"></item>
</list>
<combobox name="Department" x="10" y="330" bkcolor="0xFFFFFF" fontcolor="0x000000" isemail="true" w="150" h="20">
  <item name="Select One..."></item><item name="Sales:sales;example=com"></item><item name="Support:help;example=org"></item>
</combobox>
<browsebutton name="Attachment" x="10" y="360" w="100" h="20" label="Browse" fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="t"></browsebutton>
<submitbutton name="Submit Button 1" x="10" y="400" w="100" h="20" label="Send" fontname="Arial" fontcolor="0x000000" fontsize="12" isbrowse="f"></submitbutton>
<hidden name="source" value="web"></hidden>
<hidden name="campaign" value="spring"></hidden>
</form>"""

# A second form beside the first: two owners, a subject carrying a line break, no page, no copy.
PLAIN = """<?xml version="1.0" encoding="UTF-8"?>
<form url="testform.php" emailuser="false" reqmessage="" autoresponse="">
<hidden name="thankyoumessage" value="Thanks"></hidden>
<hidden name="mailto" value="a;example=com, b;example=org"></hidden>
<hidden name="subject" value="Hello&#13;&#10;Bcc: evil@example.net"></hidden>
<textinput name="E-mail" emailbox="true"></textinput>
<textinput name="Note" required="true"></textinput>
</form>"""

EXTRA_DESCRIPTIONS = {
    "plain.xml": PLAIN,
    "doctype.xml": '<?xml version="1.0"?>\n<!DOCTYPE form [<!ENTITY x SYSTEM "file:///etc/hostname">]>\n'
                   '<form><hidden name="mailto" value="owner;example=com"></hidden>&x;</form>',
    "notform.xml": '<?xml version="1.0"?>\n<other><hidden name="mailto" value="owner;example=com"></hidden></other>',
    "broken.xml": '<?xml version="1.0"?>\n<form><hidden name="mailto" value="owner;example=com"></form>',
    "nomail.xml": '<?xml version="1.0"?>\n<form><hidden name="mailto" value="nobody"></hidden></form>',
}

MAIL_HEADERS = {"to", "subject", "from", "reply-to", "mime-version", "content-type",
                "content-transfer-encoding"}
MAIL_MARK = "@@captured-mail@@"


class Failed(Exception):
    pass


class Run:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {name}: {detail}", flush=True)
        return condition

    def equal(self, name, actual, expected):
        return self.check(name, actual == expected, f"expected {expected!r}, got {actual!r}")


def locate():
    cli = os.environ.get("FORMELION_CLI") or os.path.join(os.environ.get("FORMELION_APP_DIR", ""),
                                                          "formelion-cli")
    handler = os.environ.get("FORMELION_HANDLER") or os.path.join(SOURCE_ROOT, "data", "php",
                                                                  "vornform.php")
    php = os.environ.get("PHP", "php")
    if not os.access(cli, os.X_OK):
        raise Failed(f"formelion-cli not found at '{cli}' (set FORMELION_CLI or FORMELION_APP_DIR)")
    if not os.path.isfile(handler):
        raise Failed(f"handler template not found at '{handler}' (set FORMELION_HANDLER)")
    if shutil.which(php) is None:
        raise Failed(f"'{php}' not found: install php-cli and php-xml")
    probe = subprocess.run([php, "-r", "exit(class_exists('DOMDocument') ? 0 : 1);"],
                           capture_output=True, timeout=30)
    if probe.returncode != 0:
        raise Failed("PHP has no DOM extension: install php-xml")
    return cli, handler, php


def publish(run, cli, handler, work):
    source = os.path.join(work, "source")
    site = os.path.join(work, "site")
    os.makedirs(source)
    os.makedirs(site)
    with open(os.path.join(source, "testform.xml"), "w", encoding="utf-8") as f:
        f.write(DESCRIPTION)
    # The designer takes the results file name from the handler beside the form.
    with open(os.path.join(source, "testform.php"), "w") as f:
        f.write("<?php\n$saveFile = 'results.txt';\n")
    done = subprocess.run([cli, "publish", os.path.join(source, "testform.xml"), site],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failed(f"formelion-cli publish failed ({done.returncode}): {done.stderr.strip()}")
    for name in ("testform.xml", "testform.html", "results.txt"):
        if not run.check(f"publish writes {name}", os.path.isfile(os.path.join(site, name)),
                         done.stdout + done.stderr):
            raise Failed("publishing did not write the form")

    template = open(handler, encoding="utf-8").read()
    run.equal("template holds one results-file line", template.count("saveFile = '"), 1)
    published = os.path.join(site, "testform.php")
    installed = os.path.join(os.path.dirname(cli), "php", "vornform.php")
    same_template = os.path.isfile(installed) and open(installed, encoding="utf-8").read() == template
    published_text = open(published, "rb").read() if same_template else None
    for target, results in (("testform.php", "results.txt"), ("unsafe.php", "results.php"),
                            ("locked.php", "locked.txt")):
        # What publishing does with the template: fill in the name, CR LF after every line.
        text = re.sub(r"\s=\s'\[FILENAME\]", lambda _: " = '" + results, template, flags=re.I)
        lines = text.splitlines()
        with open(os.path.join(site, target), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines) + "\r\n")
    if published_text is not None:
        run.equal("published handler is the filled-in template", published_text, open(published, "rb").read())
    # The designer must find the results file again in the handler made from this template.
    info = subprocess.run([cli, "info", os.path.join(site, "testform.xml")],
                          capture_output=True, text=True, timeout=60)
    run.check("designer reads the results file back", "resultsfile: results.txt" in info.stdout.splitlines(),
              info.stdout + info.stderr)
    os.mkdir(os.path.join(site, "locked.txt"))  # a results file that cannot be written
    # A form that keeps no results file gets the template as it is.
    shutil.copyfile(handler, os.path.join(site, "plain.php"))
    for name, text in EXTRA_DESCRIPTIONS.items():
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(text)
    return site


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, php, site, work):
        self.mails = os.path.join(work, "mails.txt")
        sendmail = os.path.join(work, "sendmail.sh")
        with open(sendmail, "w") as f:
            f.write(f"#!/bin/sh\n{{ printf '%s\\n' '{MAIL_MARK}'; cat; }} >> '{self.mails}'\n")
        os.chmod(sendmail, 0o755)
        self.port = free_port()
        self.log_path = os.path.join(work, "server.log")
        self.log = open(self.log_path, "w")
        # Errors shown on screen would spoil the answers, so a handler that leaks one fails.
        # PHP's own upload limits are set above the handler's, which are the ones under test.
        self.process = subprocess.Popen(
            [php, "-d", f"sendmail_path={sendmail}", "-d", "display_errors=1",
             "-d", "error_reporting=-1", "-d", "html_errors=0",
             "-d", "upload_max_filesize=8M", "-d", "post_max_size=16M",
             "-S", f"127.0.0.1:{self.port}", "-t", site],
            cwd=site, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    raise Failed("php -S did not start: " + open(self.log_path).read())
                time.sleep(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        self.log.close()

    def request(self, method, path, body=b"", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.getheader("Content-Type", ""), \
                response.getheader("Allow", ""), response.read().decode("utf-8", "replace")
        finally:
            connection.close()

    def take_mails(self):
        if not os.path.exists(self.mails):
            return []
        with open(self.mails, "rb") as f:
            raw = f.read().decode("utf-8")
        os.remove(self.mails)
        return [parse_mail(part) for part in raw.split(MAIL_MARK + "\n")[1:]]


def parse_mail(text):
    head, _, body = text.replace("\r\n", "\n").partition("\n\n")
    headers = {}
    for line in head.split("\n"):
        name, _, value = line.partition(": ")
        headers.setdefault(name.lower(), []).append(value)
    return {"head": head, "headers": headers, "lines": body.rstrip("\n").split("\n")}


def header(mail, name):
    values = mail["headers"].get(name, [])
    return values[0] if len(values) == 1 else values


def subject_of(mail):
    return str(email.header.make_header(email.header.decode_header(header(mail, "subject"))))


def urlencoded(fields):
    return urllib.parse.urlencode(fields).encode()


def multipart(fields, upload=None):
    boundary = "----" + uuid.uuid4().hex
    parts = []
    for name, value in fields:
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n'
                     .encode() + value.encode() + b"\r\n")
    if upload:
        filename, content = upload
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="_upload"; '
                     f'filename="{filename}"\r\nContent-Type: application/octet-stream\r\n\r\n'
                     .encode() + content + b"\r\n")
    return b"".join(parts) + f"--{boundary}--\r\n".encode(), \
        {"Content-Type": "multipart/form-data; boundary=" + boundary}


class Tests:
    def __init__(self, run, server, site):
        self.run = run
        self.server = server
        self.site = site
        self.logged = 0  # submissions the results file should hold
        self.files = sorted(os.listdir(site))

    def post(self, name, fields, path="/testform.php", upload=None, as_multipart=False):
        if upload or as_multipart:
            body, headers = multipart(fields, upload)
        else:
            body, headers = urlencoded(fields), {"Content-Type": "application/x-www-form-urlencoded"}
        return self.answer(name, *self.server.request("POST", path, body, headers))

    def answer(self, name, status, content_type, _allow, body):
        """Every answer, refusals included, must be the protocol's and nothing else."""
        self.run.equal(f"{name}: content type", content_type, "text/plain; charset=utf-8")
        try:
            pairs = urllib.parse.parse_qsl(body, keep_blank_values=True, strict_parsing=True)
        except ValueError:
            pairs = []
        keys = [k for k, _ in pairs]
        self.run.check(f"{name}: urlencoded answer", keys and keys[0] == "result"
                       and set(keys) <= {"result", "message", "page"}, repr(body[:300]))
        return status, dict(pairs), body

    def expect_refusal(self, name, fields, message=None, **kwargs):
        status, answer, body = self.post(name, fields, **kwargs)
        self.run.equal(f"{name}: refused", (status, answer.get("result")), (200, "error"))
        if message is not None:
            self.run.check(f"{name}: message", message in answer.get("message", ""),
                           f"expected {message!r} in {body!r}")
        self.run.equal(f"{name}: nothing mailed", len(self.server.take_mails()), 0)
        return answer

    def expect_ok(self, name, fields, **kwargs):
        status, answer, body = self.post(name, fields, **kwargs)
        self.run.check(f"{name}: result=ok", status == 200 and answer.get("result") == "ok", body)
        mails = self.server.take_mails()
        for mail in mails:
            unexpected = set(mail["headers"]) - MAIL_HEADERS
            self.run.check(f"{name}: only the handler's headers", not unexpected
                           and all(len(v) == 1 for v in mail["headers"].values()), mail["head"])
        if kwargs.get("path", "/testform.php") == "/testform.php" and answer.get("result") == "ok":
            self.logged += 1
        return answer, mails


def valid_fields(**changes):
    fields = {
        "_form": "testform.xml",
        "Full Name": "Anna M\u00fcller",
        "E-mail": "anna@example.net",
        "Ref.No": "A-17",
        "Message": "first line\r\nsecond\tline",
        "Newsletter": "checked",
        "Size": "L",
        "Colour": "Green",
        "Day": "Tuesday",
        "Department": "Select One...",
        "_recipient": "0",
        "source": "web",
        "campaign": "spring",
    }
    for name, value in changes.items():
        if value is None:
            fields.pop(name, None)
        else:
            fields[name] = value
    return list(fields.items())


def expected_lines(department="Select One...", attachment="", **values):
    lines = {
        "Full Name": "Anna M\u00fcller",
        "E-mail": "anna@example.net",
        "Ref.No": "A-17",
        "Message": "first line\n  second\tline",
        "Newsletter": "checked",
        "Size": "L",
        "Colour": "Green",
        "Day": "Tuesday",
        "Department": department,
        "Attachment": attachment,
        "source": "web",
        "campaign": "spring",
    }
    lines.update(values)
    return "\n".join(f"{k}: {v}" if v else f"{k}:" for k, v in lines.items()).split("\n")


def test_valid_submission(t):
    answer, mails = t.expect_ok("valid", valid_fields())
    t.run.equal("valid: thank-you page", answer.get("page"), PAGE)
    if not t.run.equal("valid: results and copy mailed", len(mails), 2):
        return
    results, copy = mails
    t.run.equal("results: recipient", header(results, "to"), OWNER)
    t.run.equal("results: subject", subject_of(results), SUBJECT)
    t.run.check("results: fixed sender", re.fullmatch(r"noreply@[a-z0-9.-]+", header(results, "from")),
                header(results, "from"))
    t.run.equal("results: reply to the visitor", header(results, "reply-to"), "anna@example.net")
    t.run.equal("results: utf-8 text", header(results, "content-type"), "text/plain; charset=UTF-8")
    t.run.equal("results: body in element order", results["lines"], expected_lines())
    t.run.equal("copy: to the visitor", header(copy, "to"), "anna@example.net")
    t.run.equal("copy: subject", subject_of(copy), SUBJECT)
    t.run.equal("copy: results then the autoresponse", copy["lines"],
                expected_lines() + ["", AUTORESPONSE])
    t.run.check("copy: no reply-to", "reply-to" not in copy["headers"], copy["head"])

    with open(os.path.join(t.site, "results.txt"), encoding="utf-8", newline="") as f:
        rows = f.read().split("\r\n")
    t.run.equal("results file: header row", rows[0].split("\t"),
                ["Date", "Full Name", "E-mail", "Ref.No", "Message", "Newsletter", "Size", "Colour",
                 "Day", "Department", "Attachment", "source", "campaign"])
    cells = rows[1].split("\t")
    t.run.check("results file: date", re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", cells[0]), cells[0])
    t.run.equal("results file: one line, breaks and tabs as spaces", cells[1:],
                ["Anna M\u00fcller", "anna@example.net", "A-17", "first line second line", "checked",
                 "L", "Green", "Tuesday", "Select One...", "", "web", "spring"])


def test_contact_dropdown(t):
    for index, address, label in (("1", "sales@example.com", "Sales"),
                                  ("2", "help@example.org", "Support"),
                                  ("0", OWNER, "Select One...")):
        _, mails = t.expect_ok(f"recipient {index}", valid_fields(_recipient=index, Department=label))
        if t.run.check(f"recipient {index}: mailed", mails, "no mail"):
            t.run.equal(f"recipient {index}: address from the description", header(mails[0], "to"), address)
            t.run.equal(f"recipient {index}: label", mails[0]["lines"],
                        expected_lines(department=label if index != "0" else "Select One..."))
    for index in ("3", "-1", "1 ", "1,2", "1e0", "", "sales@example.com", "9999999"):
        t.expect_refusal(f"recipient {index!r}", valid_fields(_recipient=index),
                         "recipient is not on this form")


def test_upload(t):
    before = sorted(os.listdir(t.site))
    fields = valid_fields()
    _, mails = t.expect_ok("upload", fields, upload=("notes.txt", b"x" * 100))
    if t.run.check("upload: mailed", mails, "no mail"):
        t.run.equal("upload: multipart names resolved, file named with its size", mails[0]["lines"],
                    expected_lines(attachment="notes.txt (100 bytes)"))
    t.run.equal("upload: no file kept", sorted(os.listdir(t.site)), before)
    _, mails = t.expect_ok("multipart without file", fields, as_multipart=True)
    if t.run.check("multipart without file: mailed", mails, "no mail"):
        t.run.equal("multipart without file: body", mails[0]["lines"], expected_lines())
    t.expect_refusal("upload over 2 MB", fields, "larger than 2 MB",
                     upload=("big.bin", b"x" * (2 * 1024 * 1024 + 1)))
    t.expect_refusal("required check in multipart", valid_fields(Message=" "), REQ_MESSAGE,
                     upload=("notes.txt", b"x"))


def test_required(t):
    size = os.path.getsize(os.path.join(t.site, "results.txt"))
    for name, fields in (("name empty", valid_fields(**{"Full Name": ""})),
                         ("name blank", valid_fields(**{"Full Name": " \r\n\t "})),
                         ("name missing", valid_fields(**{"Full Name": None})),
                         ("message empty", valid_fields(Message=""))):
        t.expect_refusal(f"required, {name}", fields, REQ_MESSAGE)
    t.run.equal("required: results file untouched", os.path.getsize(os.path.join(t.site, "results.txt")), size)
    t.expect_refusal("required, default message", [("_form", "plain.xml"), ("Note", "")],
                     "One or More Fields are Required", path="/plain.php")


def test_foreign_recipients(t):
    evil = "evil@example.net"
    extras = [("mailto", evil), ("to", evil), ("cc", evil), ("bcc", evil), ("_mailto", evil),
              ("recipient", evil), ("subject", f"x\r\nBcc: {evil}"), ("emailuser", "true")]
    _, mails = t.expect_ok("extra recipient fields", valid_fields() + extras)
    t.run.equal("extra recipient fields: owner and visitor only",
                [header(m, "to") for m in mails], [OWNER, "anna@example.net"])
    t.run.check("extra recipient fields: never used", all(evil not in m["head"] + "\n".join(m["lines"])
                                                          for m in mails), "evil address in a mail")


def test_header_injection(t):
    evil = "evil@example.net"
    _, mails = t.expect_ok("visitor address with CR LF",
                           valid_fields(**{"E-mail": f"anna@example.net\r\nBcc: {evil}",
                                           "Full Name": f"Bob\r\nBcc: {evil}"}))
    if t.run.equal("visitor address with CR LF: no copy", len(mails), 1):
        t.run.check("visitor address with CR LF: no reply-to", "reply-to" not in mails[0]["headers"],
                    mails[0]["head"])
        t.run.check("visitor address with CR LF: headers clean", evil not in mails[0]["head"], mails[0]["head"])
        t.run.equal("visitor address with CR LF: kept in the body, indented", mails[0]["lines"][:3],
                    ["Full Name: Bob", f"  Bcc: {evil}", "E-mail: anna@example.net"])
    _, mails = t.expect_ok("subject with CR LF", [("_form", "plain.xml"), ("Note", "hi"),
                                                   ("E-mail", "anna@example.net")], path="/plain.php")
    if t.run.equal("subject with CR LF: one mail, no copy", len(mails), 1):
        t.run.equal("subject with CR LF: both owners", header(mails[0], "to"), "a@example.com, b@example.org")
        t.run.equal("subject with CR LF: one line", subject_of(mails[0]), f"Hello Bcc: {evil}")


def test_answer_without_page(t):
    _, _, body = t.post("no thank-you page", [("_form", "plain.xml"), ("Note", "hi")], path="/plain.php")
    t.run.equal("no thank-you page: bare result=ok", body, "result=ok")
    t.server.take_mails()


def test_neutralised_values(t):
    _, mails = t.expect_ok("values not offered", valid_fields(Newsletter="yes", Size="XL",
                                                             Colour="Purple", Day="Sunday"))
    if t.run.check("values not offered: mailed", mails, "no mail"):
        t.run.equal("values not offered: count as empty", mails[0]["lines"],
                    expected_lines(Newsletter="", Size="", Colour="", Day=""))


def test_limits(t):
    wide = "\u00e4" * 10000  # characters count, not bytes
    _, mails = t.expect_ok("10000 characters", valid_fields(Message=wide))
    t.run.check("10000 characters: mailed", mails and f"Message: {wide}" in mails[0]["lines"], "missing")
    too_long = "A field is longer than 10000 characters"
    t.expect_refusal("10001 characters", valid_fields(Message="x" * 10001), too_long)
    t.expect_refusal("10001-character name", valid_fields() + [("n" * 10001, "x")], too_long)
    t.expect_refusal("10001 characters, multipart", valid_fields(Message="x" * 10001), too_long,
                     as_multipart=True)
    base = valid_fields()
    padding = [(f"extra{i}", "x") for i in range(200 - len(base))]
    t.expect_ok("200 fields", base + padding)
    t.expect_refusal("201 fields", base + padding + [("one", "more")], "more than 200 fields")
    t.expect_refusal("201 fields, multipart", base + padding + [("one", "more")], "more than 200 fields",
                     as_multipart=True)
    t.expect_refusal("request over 3 MB", base + [(f"f{i}", "y" * 9000) for i in range(350)],
                     "larger than 3 MB")
    t.expect_refusal("request over 3 MB, multipart", base, "larger than 3 MB",
                     upload=("huge.bin", b"z" * (3 * 1024 * 1024)))


def test_form_names(t):
    for name in ("../../etc/passwd", "../site/testform.xml", "/etc/passwd", "sub/testform.xml",
                 "..\\testform.xml", "testform.php", "results.txt", "missing.xml", "", ".xml",
                 "testform.xml\x00.php", "TESTFORM.XML", "doctype.xml", "notform.xml", "broken.xml"):
        t.expect_refusal(f"_form {name!r}", valid_fields(_form=name), "form description")
    t.expect_refusal("no _form", valid_fields(_form=None), "form description")
    t.expect_refusal("form without a valid address", [("_form", "nomail.xml")], "no valid results address")


def test_methods(t):
    for method, path in (("GET", "/testform.php"), ("GET", "/testform.php?_form=testform.xml&Note=x"),
                         ("PUT", "/testform.php"), ("DELETE", "/testform.php")):
        status, content_type, allow, body = t.server.request(method, path)
        _, answer, _ = t.answer(f"{method} {path}", status, content_type, allow, body)
        t.run.equal(f"{method} {path}: 405", (status, allow, answer.get("result")), (405, "POST", "error"))
    reply = t.server.request("POST", "/testform.php", b"_form=testform.xml", {"Content-Type": "text/plain"})
    _, answer, _ = t.answer("POST text/plain", *reply)
    t.run.equal("POST text/plain refused", answer.get("result"), "error")
    t.run.equal("other methods: nothing mailed", len(t.server.take_mails()), 0)


def test_results_file_guard(t):
    _, mails = t.expect_ok("script as results file", valid_fields(), path="/unsafe.php")
    t.run.equal("script as results file: still mailed", len(mails), 2)
    t.run.check("script as results file: not written",
                not os.path.exists(os.path.join(t.site, "results.php")), "results.php exists")
    _, mails = t.expect_ok("results file not writable", valid_fields(), path="/locked.php")
    t.run.equal("results file not writable: still mailed", len(mails), 2)


def test_results_file_count(t):
    with open(os.path.join(t.site, "results.txt"), encoding="utf-8", newline="") as f:
        rows = [row for row in f.read().split("\r\n") if row]
    t.run.equal("results file: one line per accepted submission", len(rows) - 1, t.logged)
    t.run.check("results file: same columns in every line", all(r.count("\t") == 12 for r in rows),
                "uneven rows")
    t.run.equal("no file created beside the form", sorted(os.listdir(t.site)), t.files)


def main():
    run = Run()
    work = tempfile.mkdtemp(prefix="formelion-web-")
    server = None
    try:
        cli, handler, php = locate()
        site = publish(run, cli, handler, work)
        server = Server(php, site, work)
        tests = Tests(run, server, site)
        for test in (test_valid_submission, test_contact_dropdown, test_upload, test_required,
                     test_foreign_recipients, test_header_injection, test_answer_without_page,
                     test_neutralised_values, test_limits, test_form_names, test_methods,
                     test_results_file_guard, test_results_file_count):
            test(tests)
        server.stop()
        log = open(server.log_path, encoding="utf-8", errors="replace").read()
        leaks = re.findall(r"^.*PHP (?:Warning|Notice|Deprecated|Fatal|Parse).*$", log, re.M)
        run.check("no PHP warnings, notices or errors", not leaks, "\n".join(leaks[:5]))
    except Failed as error:
        run.check("setup", False, str(error))
    except (OSError, subprocess.SubprocessError, http.client.HTTPException) as error:
        run.check("run", False, f"{type(error).__name__}: {error}")
    finally:
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{run.passed} passed, {run.failed} failed")
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
