"""Fault knobs: armed faults that the next matching reply (or several) carries.

Syntax (command line --knob and the control socket's "knob" command):
    NAME [ARG...] [code=C] [count=N] [sticky]
code=C limits the knob to replies to request code C. Without code= a knob
matches any reply except the heartbeat's. count=N arms it for N replies
(default 1); sticky keeps it until "reset".
"""

KNOBS = {
    # name: (min args, max args, help)
    "drop": (0, 1, "send no reply (optional N = number of replies)"),
    "delay": (1, 1, "send the reply MS milliseconds late"),
    "bad-sync": (0, 1, "reply frame with wrong sync bytes (optional 8 hex digits)"),
    "bad-sum": (0, 1, "reply frame with a wrong checksum (optional value)"),
    "split": (0, 2, "write the frame in PARTS writes (default 2) GAP ms apart (default 30)"),
    "two-frames": (0, 1, "a second frame in the same write: dup (default), push or hb"),
    "push-before": (0, 1, "push a 0x8D frame before the reply, GAP ms before it (default 50; 0 = same write)"),
    "long": (0, 1, "pad the payload to LEN bytes (default 2100), above the 2040-byte limit"),
    "short": (0, 1, "cut the payload to LEN bytes (default: one byte less than its head)"),
    "extra-records": (0, 1, "N records (default 1) beyond the announced count"),
    "count": (1, 1, "write V into the count field (RTU list 8, parameters 12, SOE memory 4 = first index)"),
    "endless": (0, 0, "never set the last-page bit"),
    "close": (0, 0, "close the connection instead of replying"),
    "no-heartbeat": (0, 0, "do not answer heartbeats (sticky unless count= is given)"),
    "tail": (0, 1, "append N junk bytes (default half a record), a fragment shorter than a record"),
    "patch": (2, 2, "overwrite payload bytes at OFFSET with HEX"),
    "page": (1, 1, "write V into the page field"),
}


class KnobError(ValueError):
    pass


class Knob:
    def __init__(self, name, args, code=None, remaining=1):
        self.name = name
        self.args = args
        self.code = code
        self.remaining = remaining  # None = sticky

    def matches(self, code):
        if self.code is not None:
            return self.code == code
        return code != 1

    def arg(self, index, default=None, conv=int):
        if index < len(self.args):
            return conv(self.args[index])
        return default

    def describe(self):
        return {"name": self.name, "args": self.args, "code": self.code,
                "remaining": "sticky" if self.remaining is None else self.remaining}


def _int(text):
    return int(text, 0)


def parse_knob(tokens):
    if not tokens:
        raise KnobError("knob name missing")
    name = tokens[0]
    if name not in KNOBS:
        raise KnobError("unknown knob %r" % name)
    args = []
    code = None
    remaining = 1
    explicit_count = False
    for tok in tokens[1:]:
        if tok.startswith("code="):
            code = _int(tok[5:])
        elif tok.startswith("count="):
            remaining = _int(tok[6:])
            explicit_count = True
            if remaining < 1:
                raise KnobError("count= must be at least 1")
        elif tok == "sticky":
            remaining = None
            explicit_count = True
        else:
            args.append(tok)
    lo, hi, _ = KNOBS[name]
    if not lo <= len(args) <= hi:
        raise KnobError("%s takes %d to %d argument(s)" % (name, lo, hi))
    if name == "drop" and args:
        remaining = _int(args[0])
        args = []
        if remaining < 1:
            raise KnobError("drop N must be at least 1")
    if name == "no-heartbeat":
        code = 1
        if not explicit_count:
            remaining = None
    if name == "two-frames" and args and args[0] not in ("dup", "push", "hb"):
        raise KnobError("two-frames takes dup, push or hb")
    _check_args(name, args)
    return Knob(name, args, code, remaining)


def _check_args(name, args):
    try:
        if name == "patch":
            _int(args[0])
            bytes.fromhex(args[1])
        elif name == "bad-sync" and args:
            if len(bytes.fromhex(args[0])) != 4:
                raise KnobError("bad-sync takes 4 bytes in hex")
        elif name != "two-frames":
            for a in args:
                _int(a)
    except ValueError as exc:
        raise KnobError("bad argument for %s: %s" % (name, exc))


class KnobBoard:
    def __init__(self):
        self.knobs = []

    def add(self, knob):
        self.knobs.append(knob)
        return knob

    def add_text(self, text):
        return self.add(parse_knob(text.split()))

    def reset(self):
        self.knobs = []

    def take(self, code):
        """The knobs that the reply to request `code` carries, one per name; used-up knobs go."""
        taken = {}
        for k in self.knobs:
            if k.name in taken or not k.matches(code):
                continue
            taken[k.name] = k
            if k.remaining is not None:
                k.remaining -= 1
        self.knobs = [k for k in self.knobs if k.remaining is None or k.remaining > 0]
        return taken

    def describe(self):
        return [k.describe() for k in self.knobs]
