#!/usr/bin/env python3
"""Publishes a form with every element kind, serves it with PHP's built-in server or with Apache
and mod_php, and posts submissions to the form handler as the form does (a token first, the
honeypot left empty), as a careless visitor would and as an attacker would.

Usage: form_handler_test.py php|apache
  php     every case on PHP's built-in server
  apache  every case on Apache, then the relay limits and 500 submissions from 50 clients at once

Environment:
  FORMELION_CLI       the formelion-cli program (default: $FORMELION_APP_DIR/formelion-cli)
  FORMELION_HANDLER   the handler template (default: data/php/vornform.php of this source tree)
  PHP                 the PHP command line program (default: php)
"""

import concurrent.futures
import email
import email.policy
import http.client
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import uuid

from web_servers import ApacheServer, PhpServer, ServerFailed

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))

REQ_MESSAGE = "Please fill in the starred fields & try again."
SUBJECT = " ".join(["Order from the shop \u2013 Caf\u00e9"] + ["\u00e0 la carte"] * 80)
PAGE = "https://example.com/thanks.html?from=form&x=1"
AUTORESPONSE = "We will answer within two days."
OWNER = "owner@example.com"
TOO_MANY = "Too many forms were sent from your address"
NOT_SENT = "could not be sent"
TOKEN_DELAY = 3

# Written by hand in the designer's format; publishing writes it out again in its own order.
DESCRIPTION = f"""<?xml version="1.0" encoding="UTF-8"?>
<form url="testform.php" window="_self" method="POST" fontname="Arial" width="500" height="600"
 bkcolor="0xFFFFFF" outlinecolor="0xFFFFFF" fontcolor="0x000000" themecolor="0xFFFF99"
 fontcolor2="#000000" bkcolor2="#FFFFFF" includeresults="false" emailuser="true"
 reqmessage="Please fill in the starred fields &amp; try again."
 autoresponse="We will answer within two days." transition="0">
<hidden name="thankyoupage" value="https://example.com/thanks.html?from=form&amp;x=1"></hidden>
<hidden name="mailto" value="owner;example=com"></hidden>
<hidden name="subject" value="{SUBJECT}"></hidden>
<label name="Intro" x="10" y="5" w="200" h="15" text="Order" fontname="Arial" fontcolor="0x000000" fontsize="13"></label>
<image image="logo.jpg" x="300" y="5"></image>
<textinput name="Full Name" x="10" y="30" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" required="true"></textinput>
<textinput name="E-mail" x="10" y="60" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000" emailbox="true"></textinput>
<textinput name="Ref.No" x="10" y="90" w="175" h="22" initvalue="" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
<textinput name="PIN" x="200" y="90" w="175" h="22" initvalue="" password="true" bkcolor="0xFFFFFF" fontname="Arial" fontcolor="0x000000"></textinput>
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

# A form whose results no mail server takes (the capture refuses the domain).
UNREACHABLE = """<?xml version="1.0" encoding="UTF-8"?>
<form url="unreachable.php"><hidden name="mailto" value="owner;unreachable=example"></hidden>
<textinput name="Note"></textinput></form>"""

# A form with the visitor copy on and nothing else: mail is all a relay could get out of it.
COPYING = """<?xml version="1.0" encoding="UTF-8"?>
<form url="copying.php" emailuser="true" autoresponse="Thanks!">
<hidden name="mailto" value="owner;example=com"></hidden><hidden name="subject" value="Hi"></hidden>
<textinput name="Name"></textinput><textinput name="E-mail" emailbox="true"></textinput>
<textarea name="Message"></textarea></form>"""


def big_form(inputs, hidden):
    records = "".join(f'<textinput name="Field {i}"></textinput>' for i in range(inputs))
    records += "".join(f'<hidden name="h{i}" value="v{i}"></hidden>' for i in range(hidden))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<form url="big.php">'
            '<hidden name="mailto" value="owner;example=com"></hidden>' + records + "</form>")


BIG_INPUTS, BIG_HIDDEN = 260, 3

EXTRA_DESCRIPTIONS = {
    "plain.xml": PLAIN,
    "unreachable.xml": UNREACHABLE,
    "big.xml": big_form(BIG_INPUTS, BIG_HIDDEN),
    "copying.xml": COPYING,
    "load.xml": COPYING.replace('emailuser="true"', 'emailuser="false"'),
    "doctype.xml": '<?xml version="1.0"?>\n<!DOCTYPE form [<!ENTITY x SYSTEM "file:///etc/hostname">]>\n'
                   '<form><hidden name="mailto" value="owner;example=com"></hidden>&x;</form>',
    "notform.xml": '<?xml version="1.0"?>\n<other><hidden name="mailto" value="owner;example=com"></hidden></other>',
    "broken.xml": '<?xml version="1.0"?>\n<form><hidden name="mailto" value="owner;example=com"></form>',
    "nomail.xml": '<?xml version="1.0"?>\n<form><hidden name="mailto" value="nobody"></hidden></form>',
}

MAIL_HEADERS = {"to", "subject", "from", "reply-to", "mime-version", "content-type",
                "content-transfer-encoding"}

# Enough for every case of the suite from one client; the limits have cases of their own.
GENEROUS = {"SUBMISSIONS_PER_CLIENT_HOUR": 5000, "RESULT_MAILS_PER_CLIENT_HOUR": 5000,
            "VISITOR_COPIES_PER_CLIENT_HOUR": 5000, "VISITOR_COPIES_PER_ADDRESS_DAY": 5000}


class Failed(Exception):
    pass


class Run:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.lock = threading.Lock()

    def check(self, name, condition, detail=""):
        with self.lock:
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


def filled_in(template, results, settings=None):
    """What publishing makes of the template (the name filled in, CR LF after every line), with
    the settings at its top changed as a site owner would."""
    text = re.sub(r"\s=\s'\[FILENAME\]", lambda _: " = '" + results, template, flags=re.I)
    for name, value in (settings or {}).items():
        text, count = re.subn(rf"^const {name} = .*;$", lambda _: f"const {name} = {value};", text,
                              count=1, flags=re.M)
        if count != 1:
            raise Failed(f"the template has no setting {name}")
    return "".join(line + "\r\n" for line in text.splitlines()) + "\r\n"


def write_handler(site, name, template, results="[FILENAME]", settings=None):
    with open(os.path.join(site, name), "w", newline="") as f:
        f.write(filled_in(template, results, settings))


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
    if os.path.isfile(installed) and open(installed, encoding="utf-8").read() == template:
        run.equal("published handler is the filled-in template", open(published, "rb").read(),
                  filled_in(template, "results.txt").encode())
    # The designer must find the results file again in the handler made from this template.
    info = subprocess.run([cli, "info", os.path.join(site, "testform.xml")],
                          capture_output=True, text=True, timeout=60)
    run.check("designer reads the results file back", "resultsfile: results.txt" in info.stdout.splitlines(),
              info.stdout + info.stderr)
    write_handler(site, "testform.php", template, "results.txt", GENEROUS)
    write_handler(site, "unsafe.php", template, "results.php", GENEROUS)
    write_handler(site, "locked.php", template, "locked.txt", GENEROUS)
    write_handler(site, "unreachable.php", template, "unreachable.txt", GENEROUS)
    write_handler(site, "lost.php", template, settings=GENEROUS)
    os.mkdir(os.path.join(site, "locked.txt"))  # a results file that cannot be written
    # The forms of the limits and the load, with the template's own settings.
    write_handler(site, "copying.php", template)
    write_handler(site, "load.php", template, "load.txt")
    write_handler(site, "capped.php", template, "capped.txt",
                  {"SUBMISSIONS_PER_CLIENT_HOUR": 3, "RESULT_MAILS_PER_CLIENT_HOUR": 1})
    for name in ("unreachable.txt", "load.txt", "capped.txt"):
        with open(os.path.join(site, name), "w", newline="") as f:
            f.write("\r\n")
    # Forms that keep no results file get the template as it is, but for the limits.
    write_handler(site, "plain.php", template, settings=GENEROUS)
    write_handler(site, "sender.php", template, settings={**GENEROUS, "SENDER_ADDRESS": "'forms@example.org'"})
    write_handler(site, "short.php", template, settings={"TOKEN_DELAY_SECONDS": 1, "TOKEN_LIFETIME_SECONDS": 2})
    shutil.copyfile(handler, os.path.join(site, "big.php"))
    for name, text in EXTRA_DESCRIPTIONS.items():
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(text)
    return site, template


def parse_mail(raw):
    """Headers as written, the text and the attachments as a mail program shows them."""
    head = re.split(rb"\r?\n\r?\n", raw, maxsplit=1)[0].decode("ascii", "replace")
    headers = {}
    for line in re.split(r"\r?\n(?![ \t])", head):
        name, _, value = line.partition(": ")
        headers.setdefault(name.lower(), []).append(value)
    message = email.message_from_bytes(raw, policy=email.policy.default)
    text = message.get_body(preferencelist=("plain",))
    body = text.get_content() if text is not None else ""
    return {
        "raw": raw,
        "headers": headers,
        "subject": str(message["subject"]),
        "lines": body.replace("\r\n", "\n").rstrip("\n").split("\n"),
        "attachments": [(a.get_filename(), a.get_content_type(), a.get_payload(decode=True))
                        for a in message.iter_attachments()],
    }


def header(mail, name):
    values = mail["headers"].get(name, [])
    return values[0] if len(values) == 1 else values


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


def request(port, method, path, body=b"", headers=None, client="127.0.0.1"):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60, source_address=(client, 0))
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, dict((k.lower(), v) for k, v in response.getheaders()), \
            response.read().decode("utf-8", "replace")
    finally:
        connection.close()


class Tokens:
    """Tokens fetched ahead, as the form fetches one when it is shown: by the time one is used
    the handler's delay has passed."""

    def __init__(self, port, path):
        self.port = port
        self.path = path
        self.ready = []
        self.lock = threading.Lock()

    def fetch(self):
        status, headers, body = request(self.port, "GET", self.path + "?_token=1")
        answer = dict(urllib.parse.parse_qsl(body))
        if status != 200 or "token" not in answer:
            raise Failed(f"no token from {self.path}: {status} {body!r}")
        return answer["token"]

    def fill(self, count):
        fetched = [self.fetch() for _ in range(count)]
        time.sleep(TOKEN_DELAY + 0.1)
        with self.lock:
            self.ready += fetched

    def take(self):
        with self.lock:
            if self.ready:
                return self.ready.pop()
        self.fill(40)
        return self.take()


def with_protocol(fields, token):
    """The form's own protocol fields right after _form, as the movie and the runtime send them."""
    extra = ([("_token", token)] if token is not None else []) + [("_website", "")]
    at = next((i + 1 for i, (name, _) in enumerate(fields) if name == "_form"), 0)
    return fields[:at] + extra + fields[at:]


class Tests:
    def __init__(self, run, server, site, template):
        self.run = run
        self.server = server
        self.site = site
        self.template = template
        self.port = server.port
        self.logged = 0  # submissions the results file should hold
        self.files = sorted(os.listdir(site))
        self.tokens = {}

    def token(self, path):
        if path not in self.tokens:
            self.tokens[path] = Tokens(self.port, path)
        return self.tokens[path].take()

    def post(self, name, fields, path="/testform.php", upload=None, as_multipart=False, token="fresh",
             headers=None):
        """Posts as the form does; token None leaves it out, a text sends that text."""
        fields = with_protocol(fields, self.token(path) if token == "fresh" else token)
        if upload or as_multipart:
            body, sent_headers = multipart(fields, upload)
        else:
            body, sent_headers = urlencoded(fields), {"Content-Type": "application/x-www-form-urlencoded"}
        return self.answer(name, *request(self.port, "POST", path, body, {**sent_headers, **(headers or {})}))

    def answer(self, name, status, headers, body):
        """Every answer, refusals included, must be the protocol's and nothing else."""
        self.run.equal(f"{name}: content type", headers.get("content-type"), "text/plain; charset=utf-8")
        try:
            pairs = urllib.parse.parse_qsl(body, keep_blank_values=True, strict_parsing=True)
        except ValueError:
            pairs = []
        keys = [k for k, _ in pairs]
        self.run.check(f"{name}: urlencoded answer", keys and keys[0] == "result"
                       and set(keys) <= {"result", "message", "page", "token", "delay", "ttl"},
                       repr(body[:300]))
        return status, dict(pairs), body

    def mails(self):
        return [parse_mail(raw) for raw in self.server.take_mails()]

    def expect_refusal(self, name, fields, message=None, **kwargs):
        status, answer, body = self.post(name, fields, **kwargs)
        self.run.equal(f"{name}: refused", (status, answer.get("result")), (200, "error"))
        if message is not None:
            self.run.check(f"{name}: message", message in answer.get("message", ""),
                           f"expected {message!r} in {body!r}")
        self.run.equal(f"{name}: nothing mailed", len(self.mails()), 0)
        return answer

    def expect_ok(self, name, fields, **kwargs):
        status, answer, body = self.post(name, fields, **kwargs)
        self.run.check(f"{name}: result=ok", status == 200 and answer.get("result") == "ok", body)
        mails = self.mails()
        for mail in mails:
            unexpected = set(mail["headers"]) - MAIL_HEADERS
            self.run.check(f"{name}: only the handler's headers", not unexpected
                           and all(len(v) == 1 for v in mail["headers"].values()), mail["headers"])
            self.run.check(f"{name}: no line over 998 characters",
                           all(len(line) <= 998 for line in mail["raw"].split(b"\n")), "long line")
        if kwargs.get("path", "/testform.php") == "/testform.php" and answer.get("result") == "ok":
            self.logged += 1
        return answer, mails

    def results_rows(self, name="results.txt"):
        with open(os.path.join(self.site, name), encoding="utf-8", newline="") as f:
            return [row for row in f.read().split("\r\n") if row]


def valid_fields(**changes):
    fields = {
        "_form": "testform.xml",
        "Full Name": "Anna M\u00fcller",
        "E-mail": "anna@example.net",
        "Ref.No": "A-17",
        "PIN": "s3cret",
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
        "PIN": "s3cret",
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
    t.run.equal("results: subject", results["subject"], SUBJECT)
    t.run.equal("results: sent from the results address's domain", header(results, "from"), "noreply@example.com")
    t.run.equal("results: reply to the visitor", header(results, "reply-to"), "anna@example.net")
    t.run.equal("results: utf-8 text", header(results, "content-type"), "text/plain; charset=UTF-8")
    t.run.equal("results: quoted-printable", header(results, "content-transfer-encoding"), "quoted-printable")
    t.run.equal("results: body in element order, the password as typed", results["lines"], expected_lines())
    t.run.equal("copy: to the visitor", header(copy, "to"), "anna@example.net")
    t.run.equal("copy: same sender", header(copy, "from"), "noreply@example.com")
    t.run.equal("copy: results with the password masked, then the autoresponse", copy["lines"],
                expected_lines(PIN="********") + ["", AUTORESPONSE])
    t.run.check("copy: no reply-to", "reply-to" not in copy["headers"], copy["headers"])

    rows = t.results_rows()
    t.run.equal("results file: header row", rows[0].split("\t"),
                ["Date", "Full Name", "E-mail", "Ref.No", "PIN", "Message", "Newsletter", "Size", "Colour",
                 "Day", "Department", "Attachment", "source", "campaign"])
    cells = rows[1].split("\t")
    t.run.check("results file: date", re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", cells[0]), cells[0])
    t.run.equal("results file: one line, breaks and tabs as spaces", cells[1:],
                ["Anna M\u00fcller", "anna@example.net", "A-17", "s3cret", "first line second line", "checked",
                 "L", "Green", "Tuesday", "Select One...", "", "web", "spring"])


def test_sender(t):
    """The sender never comes from the request, whatever the Host header says."""
    for name, path, fields, sender in (
            ("forged host", "/testform.php", valid_fields(), "noreply@example.com"),
            ("forged host, sender setting", "/sender.php",
             [("_form", "plain.xml"), ("Note", "hi"), ("E-mail", "anna@example.net")], "forms@example.org")):
        _, mails = t.expect_ok(name, fields, path=path, headers={"Host": "paypal.com"})
        if t.run.check(f"{name}: mailed", mails, "no mail"):
            t.run.equal(f"{name}: sender", [header(m, "from") for m in mails], [sender] * len(mails))


def test_contact_dropdown(t):
    for index, address, label in (("1", "sales@example.com", "Sales"),
                                  ("2", "help@example.org", "Support"),
                                  ("0", OWNER, "Select One...")):
        _, mails = t.expect_ok(f"recipient {index}", valid_fields(_recipient=index, Department=label))
        if t.run.check(f"recipient {index}: mailed", mails, "no mail"):
            t.run.equal(f"recipient {index}: address from the description", header(mails[0], "to"), address)
            t.run.equal(f"recipient {index}: sender from the form's results address", header(mails[0], "from"),
                        "noreply@example.com")
            t.run.equal(f"recipient {index}: label", mails[0]["lines"],
                        expected_lines(department=label if index != "0" else "Select One..."))
    for index in ("3", "-1", "1 ", "1,2", "1e0", "", "sales@example.com", "9999999"):
        t.expect_refusal(f"recipient {index!r}", valid_fields(_recipient=index),
                         "recipient is not on this form")


PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")


def test_upload(t):
    before = sorted(os.listdir(t.site))
    temp_before = sorted(os.listdir(t.server.temp))
    fields = valid_fields()
    for name, sent_name, content, kept_name, content_type in (
            ("upload", "notes.txt", b"two\nlines\n", "notes.txt", "text/plain"),
            ("upload, picture under another name", "photo.txt", PNG, "photo.txt", "image/png"),
            ("upload, name with a path and odd characters", "C:\\x\\..\\\u00e4 b*?.pdf", b"%PDF-1.4\n%%EOF\n",
             "\u00e4 b_.pdf", "application/pdf")):
        _, mails = t.expect_ok(name, fields, upload=(sent_name, content))
        if not t.run.equal(f"{name}: results and copy", len(mails), 2):
            continue
        results, copy = mails
        t.run.equal(f"{name}: the file named with its size", results["lines"],
                    expected_lines(attachment=f"{kept_name} ({len(content)} bytes)"))
        t.run.equal(f"{name}: attached to the results", results["attachments"], [(kept_name, content_type, content)])
        t.run.equal(f"{name}: not to the visitor", copy["attachments"], [])
    t.run.equal("upload: no file kept beside the form", sorted(os.listdir(t.site)), before)
    t.run.equal("upload: no file kept in the handler's folder",
                sorted(os.listdir(t.server.temp)), temp_before)
    _, mails = t.expect_ok("multipart without file", fields, as_multipart=True)
    if t.run.check("multipart without file: mailed", mails, "no mail"):
        t.run.equal("multipart without file: body", mails[0]["lines"], expected_lines())
        t.run.equal("multipart without file: no attachment", mails[0]["attachments"], [])
    t.expect_refusal("upload over 2 MB", fields, "larger than 2 MB",
                     upload=("big.bin", b"x" * (2 * 1024 * 1024 + 1)))
    t.expect_refusal("required check in multipart", valid_fields(Message=" "), REQ_MESSAGE,
                     upload=("notes.txt", b"x"))


def test_required(t):
    size = os.path.getsize(os.path.join(t.site, "results.txt"))
    for name, fields in (("name empty", valid_fields(**{"Full Name": ""})),
                         ("name blank", valid_fields(**{"Full Name": " \r\n\t "})),
                         ("name only controls", valid_fields(**{"Full Name": "\x00\x01\x7f"})),
                         ("name missing", valid_fields(**{"Full Name": None})),
                         ("message empty", valid_fields(Message=""))):
        t.expect_refusal(f"required, {name}", fields, REQ_MESSAGE)
    t.run.equal("required: results file untouched", os.path.getsize(os.path.join(t.site, "results.txt")), size)
    t.expect_refusal("required, default message", [("_form", "plain.xml"), ("Note", "")],
                     "One or More Fields are Required", path="/plain.php")


def test_foreign_recipients(t):
    evil = "evil@example.net"
    # The form leaves room for one field more than valid_fields() sends: the file.
    for name, value in (("mailto", evil), ("to", evil), ("cc", evil), ("bcc", evil), ("_mailto", evil),
                        ("recipient", evil), ("subject", f"x\r\nBcc: {evil}"), ("emailuser", "true")):
        _, mails = t.expect_ok(f"extra field {name}", valid_fields() + [(name, value)])
        t.run.equal(f"extra field {name}: owner and visitor only", [header(m, "to") for m in mails],
                    [OWNER, "anna@example.net"])
        t.run.check(f"extra field {name}: never used", all(evil.encode() not in m["raw"] for m in mails),
                    "evil address in a mail")


def test_header_injection(t):
    evil = "evil@example.net"
    _, mails = t.expect_ok("visitor address with CR LF",
                           valid_fields(**{"E-mail": f"anna@example.net\r\nBcc: {evil}",
                                           "Full Name": f"Bob\r\nBcc: {evil}"}))
    if t.run.equal("visitor address with CR LF: no copy", len(mails), 1):
        head = mails[0]["raw"].split(b"\n\n")[0].split(b"\r\n\r\n")[0]
        t.run.check("visitor address with CR LF: no reply-to", "reply-to" not in mails[0]["headers"],
                    mails[0]["headers"])
        t.run.check("visitor address with CR LF: headers clean", evil.encode() not in head, head)
        t.run.equal("visitor address with CR LF: kept in the body, indented", mails[0]["lines"][:3],
                    ["Full Name: Bob", f"  Bcc: {evil}", "E-mail: anna@example.net"])
    _, mails = t.expect_ok("subject with CR LF", [("_form", "plain.xml"), ("Note", "hi"),
                                                   ("E-mail", "anna@example.net")], path="/plain.php")
    if t.run.equal("subject with CR LF: one mail, no copy", len(mails), 1):
        t.run.equal("subject with CR LF: both owners", header(mails[0], "to"), "a@example.com, b@example.org")
        t.run.equal("subject with CR LF: one line", mails[0]["subject"], f"Hello Bcc: {evil}")


def test_control_characters(t):
    """Removed before anything is written or sent: the submission goes through once."""
    rows = len(t.results_rows())
    _, mails = t.expect_ok("control characters", valid_fields(**{
        "Full Name": "An\x00na\x07 M\u00fcl\x1bler\u0085", "Ref.No": "A\x0c-17\x7f", "PIN": "s3\x00cret"}))
    if t.run.equal("control characters: results and copy", len(mails), 2):
        t.run.equal("control characters: removed in the mail", mails[0]["lines"], expected_lines())
    after = t.results_rows()
    if t.run.equal("control characters: one line recorded", len(after), rows + 1):
        t.run.equal("control characters: removed in the results file", after[-1].split("\t")[1:5],
                    ["Anna M\u00fcller", "anna@example.net", "A-17", "s3cret"])


def test_long_lines(t):
    paragraph = " ".join(["Gr\u00fc\u00dfe aus K\u00f6ln, \u00e7a va \u2013 \u20ac 5."] * 70)
    _, mails = t.expect_ok("long paragraph", valid_fields(Message=paragraph))
    if t.run.equal("long paragraph: mailed", len(mails), 2):
        t.run.check("long paragraph: longer than a mail line", len(paragraph.encode()) > 1991, len(paragraph))
        t.run.check("long paragraph: every line within 78 characters",
                    all(len(line.rstrip(b"\r")) <= 78 for line in mails[0]["raw"].split(b"\n")), "long line")
        t.run.equal("long paragraph: arrives whole and unchanged", mails[0]["lines"],
                    expected_lines(Message=paragraph))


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
    t.expect_refusal("10001-character name", valid_fields(source=None) + [("n" * 10001, "x")], too_long)
    t.expect_refusal("10001 characters, multipart", valid_fields(Message="x" * 10001), too_long,
                     as_multipart=True)
    t.expect_refusal("request over 3 MB", valid_fields() + [(f"f{i}", "y" * 9000) for i in range(350)],
                     "larger than 3 MB")
    t.expect_refusal("request over 3 MB, multipart", valid_fields(), "larger than 3 MB",
                     upload=("huge.bin", b"z" * (3 * 1024 * 1024)))


def test_field_count(t):
    """As many fields as the form has elements and hidden records, and not one more."""
    full = ([("_form", "big.xml")] + [(f"Field {i}", f"value {i}") for i in range(BIG_INPUTS)]
            + [(f"h{i}", f"v{i}") for i in range(BIG_HIDDEN)])
    _, mails = t.expect_ok(f"{len(full) + 2} fields of a big form", full, path="/big.php")
    if t.run.equal("big form: mailed", len(mails), 1):
        t.run.equal("big form: every field", len(mails[0]["lines"]), BIG_INPUTS + BIG_HIDDEN)
        t.run.equal("big form: the last field", mails[0]["lines"][BIG_INPUTS - 1], f"Field {BIG_INPUTS - 1}: "
                    f"value {BIG_INPUTS - 1}")
    t.expect_refusal("one field more than the big form has", full + [("one", "more")], "more than its",
                     path="/big.php")
    t.expect_refusal("one field more than the form has", valid_fields() + [("one", "more"), ("two", "more")],
                     "more than its")
    t.expect_refusal("one field more than the form has, multipart", valid_fields() + [("one", "more")],
                     "more than its", upload=("notes.txt", b"x"))


def test_form_names(t):
    for name in ("../../etc/passwd", "../site/testform.xml", "/etc/passwd", "sub/testform.xml",
                 "..\\testform.xml", "testform.php", "results.txt", "missing.xml", "", ".xml",
                 "testform.xml\x00.php", "TESTFORM.XML", "doctype.xml", "notform.xml", "broken.xml"):
        t.expect_refusal(f"_form {name!r}", valid_fields(_form=name), "form description")
    t.expect_refusal("no _form", valid_fields(_form=None), "form description")
    t.expect_refusal("form without a valid address", [("_form", "nomail.xml")], "no valid results address")


def test_methods(t):
    for method, path in (("GET", "/testform.php"), ("GET", "/testform.php?_form=testform.xml&Note=x"),
                         ("GET", "/testform.php?_token=2"), ("PUT", "/testform.php"),
                         ("DELETE", "/testform.php")):
        status, headers, body = request(t.port, method, path)
        _, answer, _ = t.answer(f"{method} {path}", status, headers, body)
        t.run.equal(f"{method} {path}: 405", (status, headers.get("allow"), answer.get("result")),
                    (405, "POST", "error"))
    reply = request(t.port, "POST", "/testform.php", b"_form=testform.xml", {"Content-Type": "text/plain"})
    _, answer, _ = t.answer("POST text/plain", *reply)
    t.run.equal("POST text/plain refused", answer.get("result"), "error")
    t.run.equal("other methods: nothing mailed", len(t.server.take_mails()), 0)


def test_token_answer(t):
    status, headers, body = request(t.port, "GET", "/testform.php?_token=1")
    t.run.equal("token: status and headers", (status, headers.get("content-type"), headers.get("cache-control")),
                (200, "text/plain; charset=utf-8", "no-store"))
    answer = urllib.parse.parse_qsl(body, keep_blank_values=True)
    t.run.equal("token: the answer's keys", [k for k, _ in answer], ["result", "token", "delay", "ttl"])
    values = dict(answer)
    t.run.equal("token: ok, delay and lifetime", (values.get("result"), values.get("delay"), values.get("ttl")),
                ("ok", str(TOKEN_DELAY), "7200"))
    t.run.check("token: only unreserved characters", re.fullmatch(r"[A-Za-z0-9._~-]{16,200}", values.get("token", "")),
                body)
    t.run.check("token: a new one each time", values.get("token") != Tokens(t.port, "/testform.php").fetch(), body)


def forged(token):
    last = token[-1]
    return token[:-1] + ("0" if last != "0" else "1")


def test_quiet_refusals(t):
    """Bots and replays get the answer people get; nothing is recorded or mailed."""
    accepted = f"result=ok&page={urllib.parse.quote(PAGE, safe='')}"
    young = Tokens(t.port, "/testform.php").fetch()
    old = Tokens(t.port, "/short.php").fetch()
    time.sleep(3.2)  # past the short form's lifetime of 2 s
    rows = len(t.results_rows())
    cases = (("no token", valid_fields(), None, "/testform.php"),
             ("empty token", valid_fields(), "", "/testform.php"),
             ("malformed token", valid_fields(), "1.2.3", "/testform.php"),
             ("forged token", valid_fields(), forged(t.token("/testform.php")), "/testform.php"),
             ("token of another form", valid_fields(), t.token("/plain.php"), "/testform.php"),
             ("token younger than the delay", valid_fields(), Tokens(t.port, "/testform.php").fetch(),
              "/testform.php"),
             ("expired token", [("_form", "plain.xml"), ("Note", "hi")], old, "/short.php"),
             ("honeypot filled", valid_fields() + [("_website", "http://spam.example")], "fresh", "/testform.php"))
    for name, fields, token, path in cases:
        status, _, body = t.post(name, fields, path=path, token=token)
        if path == "/testform.php":
            t.run.equal(f"{name}: answered as accepted", (status, body), (200, accepted))
        else:
            t.run.equal(f"{name}: answered as accepted", (status, body), (200, "result=ok"))
        t.run.equal(f"{name}: nothing mailed", len(t.server.take_mails()), 0)
    t.run.equal("quiet refusals: nothing recorded", len(t.results_rows()), rows)
    # Old enough by now, the token too young before goes through.
    _, mails = t.expect_ok("the young token, later", valid_fields(), token=young)
    t.run.equal("the young token, later: mailed", len(mails), 2)


def test_retries(t):
    """One outcome per submission: a second post with the same token is not taken twice; an
    error leaves the token to the visitor's next try."""
    token = t.token("/testform.php")
    rows = len(t.results_rows())
    t.expect_refusal("retry after an error: first try", valid_fields(Message=""), REQ_MESSAGE, token=token)
    _, mails = t.expect_ok("retry after an error: corrected", valid_fields(), token=token)
    t.run.equal("retry after an error: mailed", len(mails), 2)
    _, mails = t.expect_ok("retry of an accepted submission", valid_fields(), token=token)
    t.logged -= 1
    t.run.equal("retry of an accepted submission: not mailed again", len(mails), 0)
    t.run.equal("retries: recorded once", len(t.results_rows()), rows + 1)

    # No mail server takes the results: recorded is accepted, and recorded once.
    token = t.token("/unreachable.php")
    form = [("_form", "unreachable.xml"), ("Note", "kept")]
    for attempt in ("first", "second"):
        t.expect_ok(f"mail refused, results kept: {attempt} try", form, path="/unreachable.php", token=token)
    t.run.equal("mail refused, results kept: one line", [r.split("\t")[1] for r in t.results_rows("unreachable.txt")],
                ["Note", "kept"])
    # Nothing recorded and nothing sent: the visitor is told, and may try again.
    token = t.token("/lost.php")
    for attempt in ("first", "second"):
        t.expect_refusal(f"nothing recorded or sent: {attempt} try", form, NOT_SENT, path="/lost.php",
                         token=token)


def test_client_limits(t):
    """Past its mails a client's submissions are still recorded; past its submissions it is told."""
    outcomes = []
    for i in range(4):
        _, answer, _ = t.post(f"capped {i}", [("_form", "load.xml"), ("Name", f"n{i}")], path="/capped.php")
        outcomes.append((answer.get("result"), TOO_MANY in answer.get("message", ""), len(t.mails())))
    t.run.equal("capped client: mailed once, recorded thrice, then refused", outcomes,
                [("ok", False, 1), ("ok", False, 0), ("ok", False, 0), ("error", True, 0)])
    t.run.equal("capped client: the lines", [r.split("\t")[1] for r in t.results_rows("capped.txt")],
                ["Name", "n0", "n1", "n2"])


def test_results_file_guard(t):
    _, mails = t.expect_ok("script as results file", valid_fields(), path="/unsafe.php")
    t.run.equal("script as results file: still mailed", len(mails), 2)
    t.run.check("script as results file: not written",
                not os.path.exists(os.path.join(t.site, "results.php")), "results.php exists")
    _, mails = t.expect_ok("results file not writable", valid_fields(), path="/locked.php")
    t.run.equal("results file not writable: still mailed", len(mails), 2)


def test_results_file_count(t):
    rows = t.results_rows()
    t.run.equal("results file: one line per accepted submission", len(rows) - 1, t.logged)
    t.run.check("results file: same columns in every line", all(r.count("\t") == 13 for r in rows),
                "uneven rows")
    t.run.equal("no file created beside the form", sorted(os.listdir(t.site)), t.files)


FUNCTIONAL = (test_token_answer, test_valid_submission, test_sender, test_contact_dropdown, test_upload,
              test_required, test_foreign_recipients, test_header_injection, test_control_characters,
              test_long_lines, test_answer_without_page, test_neutralised_values, test_limits,
              test_field_count, test_form_names, test_methods, test_quiet_refusals, test_retries,
              test_client_limits, test_results_file_guard, test_results_file_count)


def in_parallel(count, work, threads):
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        return list(pool.map(work, range(count)))


def fetch_tokens(port, path, count):
    tokens = in_parallel(count, lambda _: Tokens(port, path).fetch(), 10)
    time.sleep(TOKEN_DELAY + 0.1)
    return tokens


def scripted_post(port, fields, token, client="127.0.0.1"):
    body = urlencoded(with_protocol(fields, token))
    status, _, text = request(port, "POST", "/copying.php", body, {
        "Content-Type": "application/x-www-form-urlencoded", "Host": "paypal.com"}, client)
    return status, dict(urllib.parse.parse_qsl(text)).get("result")


def test_relay_limits(t):
    """A script that plays the form's protocol to the letter still gets only a handful of mails
    out, with the template's own limits."""
    t.server.take_mails()
    tokens = fetch_tokens(t.port, "/copying.php", 1000)
    answers = in_parallel(1000, lambda i: scripted_post(t.port, [
        ("_form", "copying.xml"), ("Name", "Win a prize"), ("E-mail", f"victim{i}@example.org"),
        ("Message", f"Click http://spam.example/{i}")], tokens[i]), 10)
    mails = t.mails()
    copies = [m for m in mails if header(m, "to") != OWNER]
    t.run.check("1000 scripted posts: at most 5 visitor copies", 0 < len(copies) <= 5, len(copies))
    t.run.check("1000 scripted posts: at most 20 mails in all", len(mails) <= 20, len(mails))
    t.run.equal("1000 scripted posts: sent only from the form's own domain",
                {header(m, "from") for m in mails}, {"noreply@example.com"})
    accepted = sum(1 for a in answers if a == (200, "ok"))
    t.run.equal("1000 scripted posts: accepted while mailed, then told to wait",
                (accepted, answers.count((200, "error"))), (len(mails) - len(copies), 1000 - accepted))

    # Several clients, one victim: the address has its own limit.
    tokens = fetch_tokens(t.port, "/copying.php", 6)
    for i, token in enumerate(tokens):
        scripted_post(t.port, [("_form", "copying.xml"), ("E-mail", "one.victim@example.org")], token,
                      f"127.0.0.{i + 2}")
    mails = t.mails()
    t.run.equal("six clients, one address: every results mail", sum(header(m, "to") == OWNER for m in mails), 6)
    t.run.equal("six clients, one address: three copies", sum(header(m, "to") != OWNER for m in mails), 3)


def test_concurrent_submissions(t):
    """500 submissions from 50 clients at once: every one recorded once and whole."""
    tokens = fetch_tokens(t.port, "/load.php", 500)
    sent = {}

    def submit(i):
        name = f"client {i % 50} post {i // 50}"
        message = f"{name} " + "\u00e4bc " * 600
        sent[name] = message
        status, _, body = request(t.port, "POST", "/load.php", urlencoded(with_protocol(
            [("_form", "load.xml"), ("Name", name), ("E-mail", ""), ("Message", message)], tokens[i])),
            {"Content-Type": "application/x-www-form-urlencoded"})
        return status, body

    answers = in_parallel(500, submit, 50)
    t.run.equal("500 concurrent submissions: all accepted", answers.count((200, "result=ok")), 500)
    rows = t.results_rows("load.txt")
    t.run.equal("500 concurrent submissions: a header and 500 lines", len(rows), 501)
    got = {}
    for row in rows[1:]:
        cells = row.split("\t")
        if len(cells) == 4:
            got.setdefault(cells[1], []).append(cells[3])
    lost = sorted(set(sent) - set(got))
    duplicated = sorted(name for name, values in got.items() if len(values) > 1)
    torn = sorted(name for name, values in got.items() if name not in sent or values[0] != sent[name])
    t.run.equal("500 concurrent submissions: none lost, duplicated or torn", (lost, duplicated, torn), ([], [], []))
    t.server.take_mails()


def main():
    kind = sys.argv[1] if len(sys.argv) > 1 else "php"
    run = Run()
    work = tempfile.mkdtemp(prefix="formelion-web-")
    server = None
    try:
        cli, handler, php = locate()
        site, template = publish(run, cli, handler, work)
        server = PhpServer(site, work, php) if kind == "php" else ApacheServer(site, work, workers=25)
        tests = Tests(run, server, site, template)
        cases = FUNCTIONAL + ((test_relay_limits, test_concurrent_submissions) if kind == "apache" else ())
        for test in cases:
            test(tests)
        server.stop()
        leaks = re.findall(r"^.*PHP (?:Warning|Notice|Deprecated|Fatal|Parse).*$", server.log(), re.M)
        run.check("no PHP warnings, notices or errors", not leaks, "\n".join(leaks[:5]))
    except (Failed, ServerFailed) as error:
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
