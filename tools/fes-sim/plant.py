"""The simulated front end's plant: channels, RTUs, points, live values and events.

The plant comes from the configuration database when one is given (tables
fes_channel_para, fes_rtu_para and the point tables keyed by RTU_NO and DOT_NO);
columns that a table lacks get made-up values, a different one in every field.
Without a database a small built-in plant is served.
"""

import collections
import math
import random
import sqlite3
import time

import fesproto as P

POINT_TABLES = {
    "ai": "fes_analog",
    "di": "fes_digital",
    "pi": "fes_accuml",
    "mi": "fes_mix",
    "ao": "fes_analog_ctrl",
    "do": "fes_digital_ctrl",
    "mo": "fes_mix_ctrl",
}
VALUE_KINDS = ("ai", "di", "pi", "mi")
# Forwarded point tables; "ddi" (double-point digital) takes its source from fes_digital.
FW_TABLES = {
    "ai": "fes_fw_analog",
    "di": "fes_fw_digital",
    "ddi": "fes_fw_ddigital",
    "pi": "fes_fw_accuml",
    "mi": "fes_fw_mix",
}

SOE_MEMORY_SIZE = 1024


def now_ms():
    return int(time.time() * 1000)


class Point:
    __slots__ = ("kind", "rtu", "dot", "tag", "desc", "use", "value", "status", "time_ms",
                 "base", "amp", "phase", "step", "sim")

    def __init__(self, kind, rtu, dot, tag, desc, use=1):
        self.kind = kind
        self.rtu = rtu
        self.dot = dot
        self.tag = tag
        self.desc = desc
        self.use = use
        self.value = 0
        self.status = P.ST_UPDATED
        self.time_ms = 0
        self.base = 0.0
        self.amp = 0.0
        self.phase = 0.0
        self.step = 0
        self.sim = None

    def as_dict(self):
        return {"kind": self.kind, "rtu": self.rtu, "dot": self.dot, "tag": self.tag,
                "value": self.value, "status": self.status, "time": self.time_ms}


class FwPoint:
    """A forwarded point: its own number and text, its value taken from the source point."""

    __slots__ = ("kind", "rtu", "dot", "tag", "desc", "use", "src_rtu", "src_dot")

    def __init__(self, kind, rtu, dot, tag, desc, use, src_rtu, src_dot):
        self.kind = kind
        self.rtu = rtu
        self.dot = dot
        self.tag = tag
        self.desc = desc
        self.use = use
        self.src_rtu = src_rtu
        self.src_dot = src_dot


class Rtu:
    def __init__(self, no):
        self.no = no
        self.tag = "rtu%d" % no
        self.desc = "RTU%d" % no
        self.use = 1
        self.state = 1
        self.addr = 100 + no
        self.chan = -1
        self.fail_limit = 30 + no


class Channel:
    def __init__(self, no):
        self.no = no
        self.tag = "chan%d" % no
        self.desc = "通道%d" % no
        self.use = 1
        self.state = 2
        self.link_type = (no % 5) + 1
        self.mode = 1
        self.proto = 20 + no
        self.ips = ["192.168.%d.%d" % (no % 256, 10 + n) for n in range(1, 5)]
        self.ports = [2404 + 10 * no + n for n in range(1, 5)]
        self.conn_wait = 1000 + no
        self.link_timeout = 2000 + no
        self.reconnect = 300 + no
        self.recv_timeout = (40 + no) * 1000 + 123
        self.resp_timeout = 5000 + no
        self.recv_buf = 8192 + no
        self.send_buf = 4096 + no
        self.err_limit = 0.05 + 0.01 * no
        self.standby = [600 + no, 700 + no, 800 + no]
        self.err_rate = 0.0
        self.rx = 0
        self.tx = 0
        self.err = 0


# Column names a table may use for a field; the first that exists wins.
CHAN_COLUMNS = {
    "tag": ["TAG_NAME"],
    "desc": ["DESCRIPTION", "CHAN_NAME", "CHAN_DESC"],
    "use": ["IS_USED", "USE_FLAG", "USED", "IS_USE"],
    "state": ["STATUS", "STATE", "CHAN_STATE"],
    "link_type": ["COMM_TYPE", "LINK_TYPE", "NET_TYPE", "COMM_PROPERTY"],
    "mode": ["CHAN_MODE", "CHANNEL_MODE", "WORK_MODE", "COMM_MODE"],
    "proto": ["PROTOCOL", "PROTOCOL_TYPE", "PROTOCOL_ID", "PROTO_TYPE", "PROTOCOL_NO"],
    "conn_wait": ["CONNECT_WAIT_SEC", "CONN_WAIT_TIME", "CONNECT_WAIT", "CONNECT_WAIT_TIME", "WAIT_TIME"],
    "link_timeout": ["CONNECT_TIMEOUT", "LINK_TIMEOUT", "LINK_TIME_OUT", "CONN_TIMEOUT"],
    "reconnect": ["RETRY_TIMES", "RECONNECT_NUM", "RECONNECT_COUNT", "RECONNECT_TIMES"],
    "recv_timeout": ["RECV_TIMEOUT", "RECV_TIME_OUT", "RECEIVE_TIMEOUT"],
    "resp_timeout": ["RESP_TIMEOUT", "RESP_TIME_OUT", "RESPONSE_TIMEOUT"],
    "recv_buf": ["RECV_BUF_SIZE", "RECV_BUF_LEN", "RECV_BUFFER_SIZE", "RECV_BUF"],
    "send_buf": ["SEND_BUF_SIZE", "SEND_BUF_LEN", "SEND_BUFFER_SIZE", "SEND_BUF"],
    "err_limit": ["ALARM_THRESHOLD", "ERR_RATE_LIMIT", "FRAME_ERR_LIMIT", "ERROR_RATE_LIMIT", "ERR_LIMIT"],
}
RTU_COLUMNS = {
    "tag": ["TAG_NAME"],
    "desc": ["RTU_NAME", "DESCRIPTION", "RTU_DESC"],
    "use": ["IS_USED", "USE_FLAG", "USED", "IS_USE"],
    "state": ["STATUS", "STATE", "RTU_STATE"],
    "addr": ["RTU_ADDR", "ADDRESS", "RTU_ADDRESS", "ADDR"],
    "chan": ["CHAN_NO", "CHANNEL_NO"],
    "fail_limit": ["FAIL_COUNT_LIMIT", "FAIL_LIMIT", "FAILURE_LIMIT", "COMM_FAIL_LIMIT", "MAX_FAIL_COUNT", "ERR_LIMIT"],
}


def _pick(row, names, default):
    for name in names:
        if name in row and row[name] is not None and row[name] != "":
            return row[name]
    return default


def _as_int(value, default):
    try:
        return int(value)
    except (TypeError, ValueError):
        return default


def _as_float(value, default):
    try:
        return float(value)
    except (TypeError, ValueError):
        return default


class PlantDb:
    """Read-only access to the tables of the configuration database."""

    def __init__(self, path):
        self.conn = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        self.conn.row_factory = sqlite3.Row
        names = self.conn.execute("SELECT name FROM sqlite_master WHERE type='table'").fetchall()
        self.tables = {r[0].lower() for r in names}

    def rows(self, table):
        if table.lower() not in self.tables:
            return None
        cur = self.conn.execute("SELECT * FROM %s" % table)
        cols = [d[0].upper() for d in cur.description]
        return [dict(zip(cols, tuple(r))) for r in cur.fetchall()]

    def close(self):
        self.conn.close()


class Plant:
    def __init__(self, db_path=None, seed=1, soe_queue=256, chan_queue=64, log=None):
        self.log = log or (lambda msg: None)
        self.rng = random.Random(seed)
        self.channels = {}
        self.rtus = {}
        self.points = {k: {} for k in POINT_TABLES}  # kind -> rtu -> dot -> Point
        self.fw = {k: {} for k in FW_TABLES}  # kind -> rtu -> dot -> FwPoint
        self.fw_from_db = False
        self.source = "built-in"
        self.ticks = 0
        self.soe_queue = collections.deque()
        self.soe_queue_cap = soe_queue
        self.soe_overflow = False
        self.chan_queue = collections.deque()
        self.chan_queue_cap = chan_queue
        self.chan_overflow = False
        self.mon_overflow = False
        self.soe_memory = collections.deque(maxlen=SOE_MEMORY_SIZE)
        self.soe_seq = 0
        self.chan_restore = {}
        if db_path:
            self._load_db(db_path)
        if not self.rtus:
            self._load_builtin()
        self._complete()
        self._init_values()

    # ----- loading

    def _load_db(self, path):
        db = PlantDb(path)
        try:
            for kind, table in POINT_TABLES.items():
                for row in db.rows(table) or []:
                    self._add_point_row(kind, row)
            for kind, table in FW_TABLES.items():
                rows = db.rows(table)
                self.fw_from_db = self.fw_from_db or rows is not None
                for row in rows or []:
                    self._add_fw_row(kind, row)
            for row in db.rows("fes_rtu_para") or []:
                self._add_rtu_row(row)
            for row in db.rows("fes_channel_para") or []:
                self._add_chan_row(row)
            if self.rtus or any(self.points[k] for k in POINT_TABLES):
                self.source = path
        finally:
            db.close()

    @staticmethod
    def _point_fields(row, tag_prefix):
        """(rtu, dot, tag, desc, use) of a point row, or None when it has no usable number."""
        rtu = _as_int(row.get("RTU_NO"), None)
        dot = _as_int(row.get("DOT_NO"), None)
        if rtu is None or dot is None or dot < 0:
            return None
        tag = str(_pick(row, ["TAG_NAME"], "%s_%d_%d" % (tag_prefix, rtu, dot)))
        desc = str(_pick(row, ["DESCRIPTION"], tag))
        use = _as_int(_pick(row, ["IS_USED", "USE_FLAG", "USED"], 1), 1)
        return rtu, dot, tag, desc, use

    def _add_point_row(self, kind, row):
        fields = self._point_fields(row, kind)
        if fields is None:
            return
        rtu, dot, tag, desc, use = fields
        self.points[kind].setdefault(rtu, {})[dot] = Point(kind, rtu, dot, tag, desc, use)

    def _add_fw_row(self, kind, row):
        fields = self._point_fields(row, "fw_" + kind)
        if fields is None:
            return
        rtu, dot, tag, desc, use = fields
        src_rtu = _as_int(_pick(row, ["SRC_RTU_NO", "SOURCE_RTU_NO"], -1), -1)
        src_dot = _as_int(_pick(row, ["SRC_DOT_NO", "SOURCE_DOT_NO"], -1), -1)
        self.fw[kind].setdefault(rtu, {})[dot] = FwPoint(kind, rtu, dot, tag, desc, use, src_rtu, src_dot)

    def _add_rtu_row(self, row):
        no = _as_int(row.get("RTU_NO"), None)
        if no is None:
            return
        r = self.rtus.setdefault(no, Rtu(no))
        r.tag = str(_pick(row, RTU_COLUMNS["tag"], r.tag))
        r.desc = str(_pick(row, RTU_COLUMNS["desc"], r.tag))
        r.use = _as_int(_pick(row, RTU_COLUMNS["use"], r.use), r.use)
        r.state = _as_int(_pick(row, RTU_COLUMNS["state"], r.state), r.state)
        r.addr = _as_int(_pick(row, RTU_COLUMNS["addr"], r.addr), r.addr)
        r.chan = _as_int(_pick(row, RTU_COLUMNS["chan"], r.chan), r.chan)
        r.fail_limit = _as_int(_pick(row, RTU_COLUMNS["fail_limit"], r.fail_limit), r.fail_limit)

    def _add_chan_row(self, row):
        no = _as_int(row.get("CHAN_NO"), None)
        if no is None:
            return
        c = self.channels.setdefault(no, Channel(no))
        for field, names in CHAN_COLUMNS.items():
            old = getattr(c, field)
            got = _pick(row, names, old)
            if isinstance(old, float):
                setattr(c, field, _as_float(got, old))
            elif isinstance(old, int):
                setattr(c, field, _as_int(got, old))
            else:
                setattr(c, field, str(got))
        for n in range(4):
            c.ips[n] = str(_pick(row, ["IP%d" % (n + 1), "IP_ADDR%d" % (n + 1), "NET_DESC%d" % (n + 1),
                                       "IP_ADDRESS%d" % (n + 1)], c.ips[n]))
            c.ports[n] = _as_int(_pick(row, ["PORT%d" % (n + 1), "PORT_NO%d" % (n + 1)], c.ports[n]), c.ports[n])
        for n in range(3):
            c.standby[n] = _as_int(_pick(row, ["BACKUP_CHAN_NO%d" % (n + 1), "STANDBY_CHAN%d" % (n + 1),
                                               "BAK_CHAN_NO%d" % (n + 1), "BACKUP_CHAN%d" % (n + 1)],
                                         c.standby[n]), c.standby[n])
        if not c.desc:
            c.desc = c.tag

    def _load_builtin(self):
        self.source = "built-in"
        names = {1: "1号主变", 2: "2号主变", 3: "10kV母线"}
        for no, name in names.items():
            r = Rtu(no)
            r.tag = "rtu%d" % no
            r.desc = name + "测控"
            r.chan = 1 if no < 3 else 2
            self.rtus[no] = r
            sizes = {"ai": 12, "di": 16, "pi": 6, "mi": 4, "ao": 2, "do": 3, "mo": 2}
            labels = {"ai": "遥测", "di": "遥信", "pi": "电度", "mi": "档位", "ao": "遥调", "do": "遥控", "mo": "设点"}
            for kind, count in sizes.items():
                for dot in range(count):
                    tag = "%s.%s%d" % (r.tag, kind, dot)
                    desc = "%s%s%d" % (name, labels[kind], dot + 1)
                    self.points[kind].setdefault(no, {})[dot] = Point(kind, no, dot, tag, desc)
        for no in (1, 2):
            c = Channel(no)
            c.tag = "chan%d" % no
            c.desc = "%d号通道" % no
            self.channels[no] = c

    def _complete(self):
        """Every RTU that owns points exists, and every channel that an RTU names exists."""
        if not self.fw_from_db:
            self._mirror_forwarding()
        for table in list(self.points.values()) + list(self.fw.values()):
            for rtu in table:
                self.rtus.setdefault(rtu, Rtu(rtu))
        for r in self.rtus.values():
            if r.chan < 0 and self.channels:
                r.chan = min(self.channels)
            if r.chan >= 0 and r.chan not in self.channels:
                self.channels[r.chan] = Channel(r.chan)
        if not self.channels:
            self.channels[1] = Channel(1)

    def _mirror_forwarding(self):
        """Without forwarding tables every RTU forwards its own points."""
        for kind in FW_TABLES:
            src_kind = "di" if kind == "ddi" else kind
            for rtu, pts in self.points[src_kind].items():
                for dot, p in pts.items():
                    self.fw[kind].setdefault(rtu, {})[dot] = FwPoint(
                        kind, rtu, dot, p.tag, p.desc, p.use, rtu, dot)

    def _init_values(self):
        t = now_ms()
        for kind in VALUE_KINDS:
            for rtu, pts in self.points[kind].items():
                for dot, p in pts.items():
                    p.time_ms = t
                    self._initial_value(p)
                    self._status_of(p)

    def _initial_value(self, p):
        seed = (p.rtu * 131 + p.dot * 17) % 997
        if p.kind == "ai":
            p.base = 10.0 + (seed % 200) + 0.5
            p.amp = 1.0 + p.base * 0.05
            p.phase = (seed % 60) / 60.0 * 2 * math.pi
            p.value = p.base
        elif p.kind == "di":
            p.value = p.dot % 2
        elif p.kind == "pi":
            p.value = 100000 * p.rtu + 1000 * (p.dot + 1)
            p.step = 1 + p.dot % 7
        else:
            p.value = 1 + (p.rtu + p.dot) % 9

    def _status_of(self, p):
        status = P.ST_UPDATED
        r = self.rtus.get(p.rtu)
        if r is not None and r.state == 2:
            status |= P.ST_COMM_LOST
        if p.kind == "ai" and p.value > p.base + 0.9 * p.amp:
            status |= P.ST_OVER_LIMIT
        p.status = status

    # ----- queries

    def rtu_list(self):
        return [self.rtus[n] for n in sorted(self.rtus)]

    def channel_list(self):
        return [self.channels[n] for n in sorted(self.channels)]

    def points_of(self, kind, rtu):
        pts = self.points.get(kind, {}).get(rtu, {})
        return [pts[d] for d in sorted(pts)]

    def point_count(self, kind, rtu):
        """Point count as the pages size their arrays: highest point number + 1."""
        pts = self.points.get(kind, {}).get(rtu, {})
        return (max(pts) + 1) if pts else 0

    def point(self, kind, rtu, dot):
        return self.points.get(kind, {}).get(rtu, {}).get(dot)

    def fw_points(self, kind, rtu):
        pts = self.fw.get(kind, {}).get(rtu, {})
        return [pts[d] for d in sorted(pts)]

    def fw_count(self, kind, rtu):
        pts = self.fw.get(kind, {}).get(rtu, {})
        return (max(pts) + 1) if pts else 0

    def fw_source(self, fp):
        return self.point("di" if fp.kind == "ddi" else fp.kind, fp.src_rtu, fp.src_dot)

    def all_points(self, kind):
        for rtu in sorted(self.points[kind]):
            for p in self.points_of(kind, rtu):
                yield p

    # ----- events

    def add_soe(self, rtu, dot, value, status=P.ST_UPDATED, faults=None, time_ms=None):
        p = self.point("di", rtu, dot)
        r = self.rtus.get(rtu)
        tag = p.tag if p is not None else "rtu%d.di%d" % (rtu, dot)
        faults = list(faults if faults is not None else self._default_faults())[:4]
        sources = [f[0] for f in faults] + [0] * (4 - len(faults))
        fvalues = [float(f[1]) for f in faults] + [0.0] * (4 - len(faults))
        self.soe_seq += 1
        rec = {
            "rtu_tag": r.tag if r is not None else "rtu%d" % rtu,
            "dot_text": "DOT%d" % dot,
            "tag": tag,
            "status": status & 0xFFFFFFFF,
            "value": P.clamp_i32(value),
            "time": time_ms if time_ms is not None else now_ms(),
            "fault_count": len(faults),
            "sources": sources,
            "fvalues": fvalues,
            "seq": self.soe_seq,
        }
        self.soe_memory.append(rec)
        if len(self.soe_queue) >= self.soe_queue_cap:
            self.soe_overflow = True
        else:
            self.soe_queue.append(rec)
        return rec

    def _default_faults(self):
        n = self.soe_seq % 5
        return [(101 + j + self.soe_seq % 7, 10.5 * (j + 1) + self.soe_seq % 3) for j in range(n)]

    def add_chan_event(self, chan_no, state, err_rate=None, time_ms=None):
        c = self.channels.get(chan_no)
        rec = {
            "tag": c.tag if c is not None else "chan%d" % chan_no,
            "state": int(state),
            "rate": float(err_rate if err_rate is not None else (c.err_rate if c else 0.0)),
            "time": time_ms if time_ms is not None else now_ms(),
        }
        if len(self.chan_queue) >= self.chan_queue_cap:
            self.chan_overflow = True
        else:
            self.chan_queue.append(rec)
        return rec

    def take_soe(self, limit):
        recs = [self.soe_queue.popleft() for _ in range(min(limit, len(self.soe_queue)))]
        flag, self.soe_overflow = self.soe_overflow, False
        return recs, flag

    def take_chan_events(self, limit):
        recs = [self.chan_queue.popleft() for _ in range(min(limit, len(self.chan_queue)))]
        flag, self.chan_overflow = self.chan_overflow, False
        return recs, flag

    def set_channel_state(self, chan_no, state):
        c = self.channels.get(chan_no)
        if c is None:
            return False
        c.state = state
        c.err_rate = 0.35 if state == 4 else (0.0 if state == 2 else c.err_rate)
        self.add_chan_event(chan_no, state)
        return True

    def set_rtu_state(self, rtu_no, state):
        r = self.rtus.get(rtu_no)
        if r is None:
            return False
        r.state = state
        for kind in VALUE_KINDS:
            for p in self.points_of(kind, rtu_no):
                self._status_of(p)
        return True

    def set_value(self, kind, rtu, dot, value, status=None):
        p = self.point(kind, rtu, dot)
        if p is None:
            return None
        old = p.value
        p.value = float(value) if kind == "ai" else int(value)
        if status is None:
            self._status_of(p)
        else:
            p.status = int(status) & 0xFFFFFFFF
        p.time_ms = now_ms()
        if kind == "di" and old != p.value:
            self.add_soe(rtu, dot, p.value, p.status, faults=[])
        return p

    # ----- simulation requests of the workstation

    def start_sim(self, kind, mode, scope, period, rtu, dot, value=0, status=1, vmin=0, vmax=0, step=0):
        targets = self._sim_targets(kind, scope, rtu, dot)
        for p in targets:
            p.sim = {"mode": mode, "period": max(1, period), "value": value, "status": status,
                     "min": vmin, "max": vmax, "step": step, "count": 0}
            if mode == P.SIM_FIXED:
                self._apply_fixed(p)
            elif mode == P.SIM_LINEAR and kind != "di":
                self._set_sim_value(p, vmin, P.ST_UPDATED)
        return len(targets)

    def stop_sim(self, kind):
        n = 0
        for p in self.all_points(kind):
            if p.sim is not None:
                p.sim = None
                n += 1
        return n

    def _sim_targets(self, kind, scope, rtu, dot):
        if scope == P.SCOPE_POINT:
            p = self.point(kind, rtu, dot)
            return [p] if p is not None else []
        if scope == P.SCOPE_RTU:
            return self.points_of(kind, rtu)
        if scope == P.SCOPE_ALL:
            return list(self.all_points(kind))
        return []

    def _apply_fixed(self, p):
        self._set_sim_value(p, p.sim["value"], p.sim["status"])

    def _set_sim_value(self, p, value, status):
        old = p.value
        p.value = float(value) if p.kind == "ai" else int(value)
        p.status = int(status) & 0xFFFFFFFF
        p.time_ms = now_ms()
        if p.kind == "di" and old != p.value:
            self.add_soe(p.rtu, p.dot, p.value, p.status, faults=[])

    def _tick_sim(self, p):
        s = p.sim
        s["count"] += 1
        if s["mode"] == P.SIM_FIXED:
            return
        if s["mode"] == P.SIM_RANDOM:
            if p.kind == "ai":
                self._set_sim_value(p, round(self.rng.uniform(0, 1000), 3), P.ST_UPDATED)
            elif p.kind == "di":
                self._set_sim_value(p, self.rng.randint(0, 1), P.ST_UPDATED)
            else:
                self._set_sim_value(p, self.rng.randint(0, 100000), P.ST_UPDATED)
            return
        if s["count"] % s["period"]:
            return
        if p.kind == "di":
            self._set_sim_value(p, 0 if p.value else 1, P.ST_UPDATED)
            return
        nxt = p.value + s["step"]
        if s["step"] == 0 or nxt > s["max"] or nxt < min(s["min"], s["max"]):
            nxt = s["min"]
        self._set_sim_value(p, nxt, P.ST_UPDATED)

    # ----- time

    def tick(self):
        """One second of plant life."""
        self.ticks += 1
        t = now_ms()
        for p in self.all_points("ai"):
            if p.sim is not None:
                self._tick_sim(p)
                continue
            wave = math.sin(self.ticks * 2 * math.pi / 60.0 + p.phase)
            p.value = round(p.base + p.amp * wave + self.rng.uniform(-0.05, 0.05) * p.amp, 3)
            p.time_ms = t
            self._status_of(p)
        for p in self.all_points("di"):
            if p.sim is not None:
                self._tick_sim(p)
            elif self.rng.random() < 0.005:
                p.value = 0 if p.value else 1
                p.time_ms = t - self.rng.randint(0, 999)
                self._status_of(p)
                self.add_soe(p.rtu, p.dot, p.value, p.status, time_ms=p.time_ms)
        for p in self.all_points("pi"):
            if p.sim is not None:
                self._tick_sim(p)
                continue
            p.value += p.step
            p.time_ms = t
        for p in self.all_points("mi"):
            if p.sim is not None:
                self._tick_sim(p)
            elif self.rng.random() < 0.02:
                p.value = max(1, min(17, p.value + self.rng.choice((-1, 1))))
                p.time_ms = t
        self._tick_channels()

    def _tick_channels(self):
        for no, left in list(self.chan_restore.items()):
            if left <= 1:
                del self.chan_restore[no]
                self.set_channel_state(no, 2)
            else:
                self.chan_restore[no] = left - 1
        if self.channels and self.rng.random() < 0.01:
            no = self.rng.choice(sorted(self.channels))
            if no not in self.chan_restore and self.channels[no].state == 2:
                self.set_channel_state(no, 4)
                self.chan_restore[no] = 10
        for c in self.channels.values():
            if c.state == 2:
                c.rx += 1
                c.tx += 1

    def summary(self):
        return {
            "source": self.source,
            "channels": len(self.channels),
            "rtus": len(self.rtus),
            "points": {k: sum(len(v) for v in self.points[k].values()) for k in POINT_TABLES},
            "ticks": self.ticks,
            "soe_queue": len(self.soe_queue),
            "soe_overflow": self.soe_overflow,
            "chan_queue": len(self.chan_queue),
            "chan_overflow": self.chan_overflow,
            "soe_memory": len(self.soe_memory),
        }
