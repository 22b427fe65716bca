"""Builds the front end's reply to one request payload.

Paged replies put as many whole records into a page as a 2040-byte payload
holds; page n holds records n*per .. n*per+per-1 of the current list, and
bit 15 of the page field marks the page that holds the last record (an empty
list gives one page 0x8000).
"""

import fesproto as P
from plant import now_ms

# Requester id of request 27 -> kind of point counted in the RTU list.
SUB_KIND = {0: "ai", 3: "ai", 1: "di", 4: "di", 6: "di", 2: "pi", 5: "pi",
            11: "mi", 12: "mi", 7: "ao", 8: "do", 9: "mo"}
# Point type of the forwarded-data requests 37..47.
FW_KIND = {0: "ai", 1: "di", 14: "ddi", 2: "pi", 11: "mi"}

PARAM_KIND = {6: "ai", 8: "di", 10: "pi", 31: "mi", 28: "ao", 29: "do", 30: "mo"}
VALUE_KIND = {7: "ai", 9: "di", 11: "pi", 32: "mi"}
FW_PARAM_KIND = {38: "ai", 39: "di", 40: "ddi", 41: "pi", 42: "mi"}
FW_VALUE_KIND = {43: "ai", 44: "di", 45: "ddi", 46: "pi", 47: "mi"}
CTRL_KIND = {23: "do", 24: "ao", 25: "mo"}

# Shortest request each code is taken with; shorter ones are ignored.
MIN_REQUEST = {1: 4, 2: 4, 4: 4, 12: 8, 13: 8, 14: 8, 15: 8, 16: 36, 17: 4, 18: 24, 19: 4,
               20: 40, 21: 4, 22: 64, 23: 200, 24: 200, 25: 200, 26: 8, 27: 8, 33: 36, 34: 4,
               36: 4, 37: 8}
MIN_REQUEST.update({c: 12 for c in list(PARAM_KIND) + list(FW_PARAM_KIND)})
MIN_REQUEST.update({c: 20 for c in list(VALUE_KIND) + list(FW_VALUE_KIND)})

SOE_PER_EVENT_REPLY = P.records_per_page(P.HEAD_SIZES["event"], P.SOE_REC.size)
CHAN_EVT_PER_EVENT_REPLY = P.records_per_page(P.HEAD_SIZES["event"], P.CHAN_EVT_REC.size)


class Reply:
    """A reply payload with what the fault knobs need to know about it."""

    def __init__(self, payload, head_len, rec_size=0):
        self.payload = bytearray(payload)
        self.head_len = head_len
        self.rec_size = rec_size


def _knob_int(knobs, name, index=0, default=None):
    k = knobs.get(name)
    if k is None:
        return None
    return k.arg(index, default, lambda s: int(s, 0))


def _page_field(index, last, knobs):
    if "endless" in knobs:
        last = False
    return (index & P.PAGE_INDEX_MASK) | (P.LAST_PAGE if last else 0)


class FwView:
    """A forwarded point as a value record sees it: its own number, its source's value."""

    def __init__(self, fp, src):
        self.dot = fp.dot
        if src is None:
            self.value, self.status, self.time_ms = 0, P.ST_INVALID, 0
        else:
            self.value, self.status, self.time_ms = src.value, src.status, src.time_ms


def _pack_value(kind, p):
    if kind == "ai":
        return P.VALUE_REC_F.pack(p.dot, float(p.value), p.status & 0xFFFFFFFF, p.time_ms)
    if kind == "pi":
        return P.ACC_REC.pack(p.dot, int(p.value), p.status & 0xFFFFFFFF, p.time_ms)
    value = int(p.value) + 1 if kind == "ddi" else int(p.value)
    return P.VALUE_REC_I.pack(p.dot, P.clamp_i32(value), p.status & 0xFFFFFFFF, p.time_ms)


def _pack_extra_value(kind, dot):
    if kind == "ai":
        return P.VALUE_REC_F.pack(dot, 0.0, P.ST_UPDATED, 0)
    if kind == "pi":
        return P.ACC_REC.pack(dot, 0, P.ST_UPDATED, 0)
    return P.VALUE_REC_I.pack(dot, 0, P.ST_UPDATED, 0)


class ReplyBuilder:
    def __init__(self, plant):
        self.plant = plant
        self.handlers = {
            1: self.heartbeat, 2: self.chan_param, 4: self.rtu_param, 12: self.event,
            13: self.chan_mon_start, 14: self.chan_mon_stop, 15: self.chan_clear,
            16: self.sim_start, 18: self.sim_start, 20: self.sim_start, 33: self.sim_start,
            17: self.sim_stop, 19: self.sim_stop, 21: self.sim_stop, 34: self.sim_stop,
            22: self.soe_create, 23: self.control, 24: self.control, 25: self.control,
            26: self.def_cmd, 27: self.rtu_list, 36: self.soe_memory, 37: self.rtu_list,
        }
        for code in list(PARAM_KIND) + list(FW_PARAM_KIND):
            self.handlers[code] = self.point_param
        for code in list(VALUE_KIND) + list(FW_VALUE_KIND):
            self.handlers[code] = self.point_value

    def knows(self, code):
        return code in self.handlers

    def build(self, req, knobs, session):
        return self.handlers[req[0]](req, knobs, session)

    # ----- replies

    def heartbeat(self, req, knobs, session):
        return Reply(P.head(0x81, 0, 0x80), 4)

    def _simple(self, code, flag, tail=b"\x00\x00\x00\x00"):
        return Reply(P.head(code | P.REPLY_BIT, P.LAST_PAGE, flag) + tail, 4)

    def rtu_list(self, req, knobs, session):
        code, page, _ = P.HEAD.unpack_from(req)
        sub = P.I32.unpack_from(req, 4)[0]
        forwarded = code == P.CMD_FW_RTU_INFO
        kind = (FW_KIND if forwarded else SUB_KIND).get(sub)
        rtus = self.plant.rtu_list()
        if forwarded:
            rtus = [r for r in rtus if kind and self.plant.fw_points(kind, r.no)]
        recs = []
        for r in rtus:
            if forwarded:
                count = self.plant.fw_count(kind, r.no)
            elif kind is None:
                count = sum(self.plant.point_count(k, r.no) for k in ("ai", "di", "pi", "mi"))
            else:
                count = self.plant.point_count(kind, r.no)
            recs.append(P.RTU_REC.pack(r.no, r.use, count, P.text(r.desc, 64)))
        return self._counted_page(code, page, sub, recs, P.HEAD_SIZES["rtu_list"], P.RTU_REC.size,
                                  knobs, lambda announced, n: P.I32.pack(announced) + P.I32.pack(n))

    def _counted_page(self, code, page, sub, recs, head_len, rec_size, knobs, fields, total=None):
        per = P.records_per_page(head_len, rec_size)
        index = page & P.PAGE_INDEX_MASK
        chunk, last = P.page_slice(recs, index, per)
        announced = len(recs) if total is None else total
        extra = _knob_int(knobs, "extra-records", 0, 1)
        if extra is not None:
            announced = max(0, announced - extra)
        forced = _knob_int(knobs, "count")
        if forced is not None:
            announced = forced
        payload = (P.head(code | P.REPLY_BIT, _page_field(index, last, knobs))
                   + P.I32.pack(sub) + fields(P.clamp_i32(announced), len(chunk)) + b"".join(chunk))
        return Reply(payload, head_len, rec_size)

    def point_param(self, req, knobs, session):
        code, page, _, sub, rtu = P.PARAM_REQ.unpack_from(req)
        forwarded = code in FW_PARAM_KIND
        if forwarded:
            kind = FW_PARAM_KIND[code]
            points = self.plant.fw_points(kind, rtu)
            recs = [P.FW_PARAM_REC.pack(p.dot, p.use, P.text(p.desc, 64), p.src_rtu, p.src_dot) for p in points]
            rec_size = P.FW_PARAM_REC.size
            count = self.plant.fw_count(kind, rtu)
        else:
            kind = PARAM_KIND[code]
            points = self.plant.points_of(kind, rtu)
            recs = [P.PARAM_REC.pack(p.dot, p.use, P.text(p.tag, 64)) for p in points]
            rec_size = P.PARAM_REC.size
            count = self.plant.point_count(kind, rtu)
        return self._counted_page(code, page, sub, recs, P.HEAD_SIZES["param"], rec_size, knobs,
                                  lambda announced, n: P.I32.pack(rtu) + P.I32.pack(announced) + P.I32.pack(n),
                                  total=count)

    def point_value(self, req, knobs, session):
        code, page, _, sub, rtu, first, last_no = P.VALUE_REQ.unpack_from(req)
        if code in FW_VALUE_KIND:
            kind = FW_VALUE_KIND[code]
            points = [FwView(fp, self.plant.fw_source(fp)) for fp in self.plant.fw_points(kind, rtu)]
            count = self.plant.fw_count(kind, rtu)
        else:
            kind = VALUE_KIND[code]
            points = self.plant.points_of(kind, rtu)
            count = self.plant.point_count(kind, rtu)
        points = [p for p in points if (first < 0 or p.dot >= first) and (last_no < 0 or p.dot <= last_no)]
        recs = [_pack_value(kind, p) for p in points]
        rec_size = P.ACC_REC.size if kind == "pi" else P.VALUE_REC_I.size
        head_len = P.HEAD_SIZES["value"]
        per = P.records_per_page(head_len, rec_size)
        index = page & P.PAGE_INDEX_MASK
        chunk, last = P.page_slice(recs, index, per)
        extra = _knob_int(knobs, "extra-records", 0, 1)
        if extra is not None:
            # Records for point numbers at and above the announced point count.
            extras = [_pack_extra_value(kind, count + i) for i in range(extra)]
            chunk = chunk[: max(0, per - len(extras))] + extras
        forced = _knob_int(knobs, "count")
        payload = (P.head(code | P.REPLY_BIT, _page_field(index, last, knobs)) + P.I32.pack(sub)
                   + P.I32.pack(rtu) + P.I32.pack(len(chunk) if forced is None else P.clamp_i32(forced))
                   + b"".join(chunk))
        return Reply(payload, head_len, rec_size)

    def chan_param(self, req, knobs, session):
        code, page, _ = P.HEAD.unpack_from(req)
        recs = [self._pack_channel(c) for c in self.plant.channel_list()]
        return self._plain_page(code, page, recs, P.HEAD_SIZES["chan_param"], P.CHAN_PARAM_REC.size, knobs)

    def rtu_param(self, req, knobs, session):
        code, page, _ = P.HEAD.unpack_from(req)
        recs = []
        for r in self.plant.rtu_list():
            n = {k: len(self.plant.points_of(k, r.no)) for k in ("ai", "di", "pi")}
            recs.append(P.RTU_PARAM_REC.pack(r.no, P.text(r.desc, 64), P.text(r.tag, 64), r.use, r.state,
                                             r.addr, r.chan, n["ai"], n["di"], n["pi"], r.fail_limit))
        return self._plain_page(code, page, recs, P.HEAD_SIZES["rtu_param"], P.RTU_PARAM_REC.size, knobs)

    def _plain_page(self, code, page, recs, head_len, rec_size, knobs):
        per = P.records_per_page(head_len, rec_size)
        index = page & P.PAGE_INDEX_MASK
        chunk, last = P.page_slice(recs, index, per)
        payload = P.head(code | P.REPLY_BIT, _page_field(index, last, knobs)) + b"\x00" + b"".join(chunk)
        return Reply(payload, head_len, rec_size)

    @staticmethod
    def _pack_channel(c):
        pairs = []
        for n in range(4):
            pairs += [P.text(c.ips[n], 32), P.clamp_i32(c.ports[n])]
        return P.CHAN_PARAM_REC.pack(
            P.clamp_i32(c.no), P.text(c.tag, 64), P.text(c.desc, 64), c.use & 0xFF, P.clamp_i32(c.state),
            c.link_type & 0xFF, c.mode & 0xFF, P.clamp_i8(c.proto), *pairs,
            P.clamp_i32(c.conn_wait), P.clamp_i32(c.link_timeout), P.clamp_i32(c.reconnect),
            P.clamp_i32(c.recv_timeout), P.clamp_i32(c.resp_timeout), P.clamp_i32(c.recv_buf),
            P.clamp_i32(c.send_buf), float(c.err_limit), *[P.clamp_i32(s) for s in c.standby])

    def event(self, req, knobs, session):
        etype = P.I32.unpack_from(req, 4)[0]
        if etype == P.EVT_SOE:
            recs, overflow = self.plant.take_soe(SOE_PER_EVENT_REPLY)
            body = [pack_soe(r) for r in recs]
            rec_size = P.SOE_REC.size
        elif etype == P.EVT_CHAN:
            recs, overflow = self.plant.take_chan_events(CHAN_EVT_PER_EVENT_REPLY)
            body = [P.CHAN_EVT_REC.pack(P.text(r["tag"], 64), r["state"], r["rate"], r["time"]) for r in recs]
            rec_size = P.CHAN_EVT_REC.size
        else:
            body, overflow, rec_size = [], False, 0
        forced = _knob_int(knobs, "count")
        payload = (P.head(P.CMD_EVENT | P.REPLY_BIT, _page_field(0, True, knobs)) + P.I32.pack(etype)
                   + P.I32.pack(1 if overflow else 0)
                   + P.I32.pack(len(body) if forced is None else P.clamp_i32(forced)) + b"".join(body))
        return Reply(payload, P.HEAD_SIZES["event"], rec_size)

    def soe_memory(self, req, knobs, session):
        code, page, _ = P.HEAD.unpack_from(req)
        memory = list(self.plant.soe_memory)
        per = P.records_per_page(P.HEAD_SIZES["soe_memory"], P.SOE_REC.size)
        index = page & P.PAGE_INDEX_MASK
        chunk, last = P.page_slice(memory, index, per)
        first = index * per
        forced = _knob_int(knobs, "count")
        if forced is not None:
            first = forced
        payload = (P.head(code | P.REPLY_BIT, _page_field(index, last, knobs))
                   + P.I32.pack(P.clamp_i32(first)) + P.I32.pack(len(memory))
                   + b"".join(pack_soe(r) for r in chunk))
        return Reply(payload, P.HEAD_SIZES["soe_memory"], P.SOE_REC.size)

    def chan_mon_start(self, req, knobs, session):
        chan = P.I32.unpack_from(req, 4)[0]
        if session is not None:
            session.monitored.add(chan)
        return Reply(chan_mon_payload(self.plant, chan, []), P.HEAD_SIZES["chan_mon"], P.CHAN_MON_REC.size)

    def chan_mon_stop(self, req, knobs, session):
        chan = P.I32.unpack_from(req, 4)[0]
        if session is not None:
            session.monitored.discard(chan)
        return self._simple(P.CMD_CHAN_MON_STOP, 0, P.I32.pack(chan))

    def chan_clear(self, req, knobs, session):
        chan = P.I32.unpack_from(req, 4)[0]
        c = self.plant.channels.get(chan)
        if c is not None:
            c.rx = c.tx = c.err = 0
        return self._simple(P.CMD_CHAN_CLEAR, 0, P.I32.pack(chan) + P.I32.pack(0) * 3)

    def sim_start(self, req, knobs, session):
        code = req[0]
        if code == P.CMD_SIM_AI_START:
            _, _, _, mode, scope, period, value, status, vmin, vmax, step, rtu, dot = P.SIM_AI_REQ.unpack_from(req)
            kind = "ai"
        elif code == P.CMD_SIM_MI_START:
            _, _, _, mode, scope, period, value, status, vmin, vmax, step, rtu, dot = P.SIM_MI_REQ.unpack_from(req)
            kind = "mi"
        elif code == P.CMD_SIM_ACC_START:
            _, _, _, mode, scope, period, value, status, vmin, vmax, step, rtu, dot = P.SIM_ACC_REQ.unpack_from(req)
            kind = "pi"
        else:
            _, _, _, mode, scope, period, value, status, rtu, dot = P.SIM_DI_REQ.unpack_from(req)
            vmin = vmax = step = 0
            kind = "di"
        self.plant.start_sim(kind, mode, scope, period, rtu, dot, value, status, vmin, vmax, step)
        return self._simple(code, mode, bytes(req[4:8]))

    def sim_stop(self, req, knobs, session):
        kind = {17: "ai", 19: "di", 21: "pi", 34: "mi"}[req[0]]
        self.plant.stop_sim(kind)
        return self._simple(req[0], 0)

    def soe_create(self, req, knobs, session):
        fields = P.SOE_CREATE_REQ.unpack_from(req)
        rtu, dot, value, status, fcount = fields[5:10]
        sources, fvalues = fields[10:14], fields[14:18]
        faults = [(sources[i], fvalues[i]) for i in range(max(0, min(4, fcount)))]
        p = self.plant.point("di", rtu, dot)
        if p is not None:
            p.value, p.status, p.time_ms = value, status & 0xFFFFFFFF, now_ms()
        self.plant.add_soe(rtu, dot, value, status, faults=faults)
        return self._simple(P.CMD_SIM_EVENT_CREATE, 0, P.I32.pack(rtu))

    def control(self, req, knobs, session):
        code = req[0]
        rtu = P.I32.unpack_from(req, 4)[0]
        dot = P.I32.unpack_from(req, 184)[0]
        kind = CTRL_KIND[code]
        configured = any(self.plant.points[kind].values())
        ok = not configured or self.plant.point(kind, rtu, dot) is not None
        return self._simple(code, 0 if ok else 1, P.I32.pack(rtu))

    def def_cmd(self, req, knobs, session):
        return self._simple(P.CMD_DEF_CMD_CONTROL, 0, bytes(req[4:8]))


def pack_soe(r):
    return P.SOE_REC.pack(P.text(r["rtu_tag"], 32), P.text(r["dot_text"], 16), P.text(r["tag"], 64),
                          r["status"], r["value"], r["time"] & 0xFFFFFFFFFFFFFFFF, r["fault_count"],
                          *r["sources"], *r["fvalues"])


def chan_mon_payload(plant, chan, records, overflow=False):
    c = plant.channels.get(chan)
    rx, tx, err = (c.rx, c.tx, c.err) if c is not None else (0, 0, 0)
    body = b"".join(P.CHAN_MON_REC.pack(d, k, min(len(data), 300), t, bytes(data[:300]))
                    for d, k, t, data in records)
    return (P.CHAN_MON_HEAD.pack(0x8D, P.LAST_PAGE, 0, chan, P.clamp_i32(rx), P.clamp_i32(tx),
                                 P.clamp_i32(err), 1 if overflow else 0, len(records)) + body)
