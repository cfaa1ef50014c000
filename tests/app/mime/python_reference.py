#!/usr/bin/env python3
"""What Python's email package (policy default) reads in messages: the reference of the MIME tests.

For each message file named on the command line it prints one JSON object per line: the file's
name, the decoded From, Subject and To (the first occurrence of each, "" when absent, null where
Python gives up on it), and the
text of the body's first text/plain part as Python finds it (null when the body has none).
"""
import email
import json
import sys
from email import policy


def header(message, name):
    # Python gives up on some broken headers (an address with a line break in it): null then.
    try:
        value = message[name]
    except ValueError:
        return None
    return "" if value is None else str(value)


def plain_text(message):
    part = message.get_body(preferencelist=("plain",))
    if part is None:
        return None
    try:
        return part.get_content()
    except (LookupError, ValueError):
        return None


def printable(value):
    # A lone surrogate (a broken UTF-7 text, say) has no UTF-8 form: it shows as U+FFFD.
    if value is None:
        return None
    return value.encode("utf-16", "surrogatepass").decode("utf-16", "replace")


def main(paths):
    for path in paths:
        with open(path, "rb") as file:
            message = email.message_from_bytes(file.read(), policy=policy.default)
        print(json.dumps({
            "file": path,
            "from": printable(header(message, "From")),
            "subject": printable(header(message, "Subject")),
            "to": printable(header(message, "To")),
            "plain": printable(plain_text(message)),
        }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1:])
