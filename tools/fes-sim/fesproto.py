"""Wire format of the FES link: frames, payload heads and record layouts.

Everything little-endian. A frame is EB 90 EB 90, uint16 payload length,
the payload, and a uint16 sum of the length bytes and the payload bytes.
"""

import struct

SYNC = b"\xeb\x90\xeb\x90"
MAX_REQUEST_PAYLOAD = 1024
MAX_REPLY_PAYLOAD = 2040
LAST_PAGE = 0x8000
PAGE_INDEX_MASK = 0x7FFF
REPLY_BIT = 0x80

# Command codes.
CMD_HEARTBEAT = 1
CMD_CHAN_PARAM = 2
CMD_RTU_PARAM = 4
CMD_AI_PARAM = 6
CMD_AI_DATA = 7
CMD_DI_PARAM = 8
CMD_DI_DATA = 9
CMD_PI_PARAM = 10
CMD_PI_DATA = 11
CMD_EVENT = 12
CMD_CHAN_MON_START = 13
CMD_CHAN_MON_STOP = 14
CMD_CHAN_CLEAR = 15
CMD_SIM_AI_START = 16
CMD_SIM_AI_STOP = 17
CMD_SIM_DI_START = 18
CMD_SIM_DI_STOP = 19
CMD_SIM_ACC_START = 20
CMD_SIM_ACC_STOP = 21
CMD_SIM_EVENT_CREATE = 22
CMD_SIM_DO_CONTROL = 23
CMD_SIM_AO_CONTROL = 24
CMD_SIM_MO_CONTROL = 25
CMD_DEF_CMD_CONTROL = 26
CMD_RTU_INFO = 27
CMD_SIM_AO_PARAM = 28
CMD_SIM_DO_PARAM = 29
CMD_SIM_MO_PARAM = 30
CMD_MI_PARAM = 31
CMD_MI_DATA = 32
CMD_SIM_MI_START = 33
CMD_SIM_MI_STOP = 34
CMD_SOE_MEMORY = 36
CMD_FW_RTU_INFO = 37
CMD_FW_AI_PARAM = 38
CMD_FW_MI_PARAM = 42
CMD_FW_AI_DATA = 43
CMD_FW_MI_DATA = 47

# Requester ids / point types in bytes 4..7.
SUB_AI, SUB_DI, SUB_PI = 0, 1, 2
SUB_SIM_AI, SUB_SIM_DI, SUB_SIM_ACC, SUB_SIM_EVENT = 3, 4, 5, 6
SUB_SIM_AO, SUB_SIM_DO, SUB_SIM_MO = 7, 8, 9
SUB_DEF_CMD, SUB_MI, SUB_SIM_MI, SUB_DDI = 10, 11, 12, 14

EVT_SOE = 0
EVT_CHAN = 2

SIM_FIXED, SIM_LINEAR, SIM_RANDOM = 1, 2, 3
SCOPE_POINT, SCOPE_RTU, SCOPE_ALL = 1, 2, 3
CTRL_SELECT, CTRL_CANCEL, CTRL_EXECUTE = 1, 2, 3

# Status word bits of a point value.
ST_UPDATED = 0x1
ST_INVALID = 0x2
ST_OVER_LIMIT = 0x4
ST_COMM_LOST = 0x8

# Payload head: code, page, flag/result.
HEAD = struct.Struct("<BHB")
I32 = struct.Struct("<i")
U16 = struct.Struct("<H")

# Reply records.
RTU_REC = struct.Struct("<iii64s")  # 76
PARAM_REC = struct.Struct("<ii64s")  # 72
FW_PARAM_REC = struct.Struct("<ii64sii")  # 80
VALUE_REC_F = struct.Struct("<ifIq")  # 20, analogue
VALUE_REC_I = struct.Struct("<iiIq")  # 20, digital / mixed
ACC_REC = struct.Struct("<iqIq")  # 24
CHAN_PARAM_REC = struct.Struct("<i64s64sBiBBb" + "32si" * 4 + "7if3i")  # 328
RTU_PARAM_REC = struct.Struct("<i64s64s8i")  # 164
SOE_REC = struct.Struct("<32s16s64sIiQi4i4f")  # 164
CHAN_EVT_REC = struct.Struct("<64sifQ")  # 80
CHAN_MON_HEAD = struct.Struct("<BHBiiiiii")  # 28
CHAN_MON_REC = struct.Struct("<BBHq300s")  # 312

# Requests with more than the head.
PARAM_REQ = struct.Struct("<BHBii")  # 12
VALUE_REQ = struct.Struct("<BHBiiii")  # 20
SIM_AI_REQ = struct.Struct("<BHBBBHfifffii")  # 36
SIM_MI_REQ = struct.Struct("<BHBBBHiiiiiii")  # 36
SIM_DI_REQ = struct.Struct("<BHBBBHiiii")  # 24
SIM_ACC_REQ = struct.Struct("<BHBBBHqiiiiii")  # 40
SOE_CREATE_REQ = struct.Struct("<BHBiiiiiii4i4f")  # 64
CTRL_REQ_HEAD = struct.Struct("<BHBi")  # 8, then 176 reserved
CTRL_REQ_TAIL = struct.Struct("<i4sii")  # at 184: point, value, ctrl type, reserved

HEAD_SIZES = {
    "rtu_list": 16,
    "param": 20,
    "value": 16,
    "chan_param": 5,
    "rtu_param": 5,
    "event": 16,
    "soe_memory": 12,
    "chan_mon": 28,
}

_EXPECTED_SIZES = [
    (RTU_REC, 76), (PARAM_REC, 72), (FW_PARAM_REC, 80), (VALUE_REC_F, 20),
    (VALUE_REC_I, 20), (ACC_REC, 24), (CHAN_PARAM_REC, 328), (RTU_PARAM_REC, 164),
    (SOE_REC, 164), (CHAN_EVT_REC, 80), (CHAN_MON_HEAD, 28), (CHAN_MON_REC, 312),
    (PARAM_REQ, 12), (VALUE_REQ, 20), (SIM_AI_REQ, 36), (SIM_MI_REQ, 36),
    (SIM_DI_REQ, 24), (SIM_ACC_REQ, 40), (SOE_CREATE_REQ, 64),
]
for _s, _n in _EXPECTED_SIZES:
    assert _s.size == _n, (_s.format, _s.size, _n)


def checksum(data):
    return sum(data) & 0xFFFF


def build_frame(payload, sync=SYNC, sum_override=None):
    body = U16.pack(len(payload) & 0xFFFF) + bytes(payload)
    total = checksum(body) if sum_override is None else sum_override & 0xFFFF
    return bytes(sync) + body + U16.pack(total)


def text(value, size):
    """UTF-8 text cut on a character boundary so that a NUL always follows it."""
    raw = (value or "").encode("utf-8")
    if len(raw) >= size:
        raw = raw[: size - 1]
        while raw:
            try:
                raw.decode("utf-8")
                break
            except UnicodeDecodeError:
                raw = raw[:-1]
    return raw


def head(code, page, flag=0):
    return HEAD.pack(code & 0xFF, page & 0xFFFF, flag & 0xFF)


def clamp_i32(value):
    value = int(value)
    return max(-(2 ** 31), min(2 ** 31 - 1, value))


def clamp_i8(value):
    return ((int(value) + 128) % 256) - 128


def records_per_page(head_size, record_size):
    return (MAX_REPLY_PAYLOAD - head_size) // record_size


def page_slice(items, page_index, per_page):
    """Items of one page and whether it is the last one."""
    start = page_index * per_page
    chunk = items[start:start + per_page]
    return chunk, start + per_page >= len(items)


class FrameReader:
    """Cuts request frames out of a byte stream; bad bytes are reported and skipped."""

    def __init__(self, max_payload=MAX_REQUEST_PAYLOAD, on_error=None):
        self.buf = bytearray()
        self.max_payload = max_payload
        self.on_error = on_error or (lambda msg: None)

    def feed(self, data):
        self.buf.extend(data)
        payloads = []
        while True:
            payload = self._next()
            if payload is None:
                return payloads
            payloads.append(payload)

    def _resync(self):
        idx = self.buf.find(SYNC, 1)
        dropped = len(self.buf) if idx < 0 else idx
        # Keep a possible sync prefix at the end of the buffer.
        if idx < 0:
            keep = 0
            for n in range(min(3, len(self.buf)), 0, -1):
                if self.buf.endswith(SYNC[:n]):
                    keep = n
                    break
            dropped = len(self.buf) - keep
        del self.buf[:dropped]
        return dropped

    def _next(self):
        while True:
            if len(self.buf) < 6:
                if self.buf and not SYNC.startswith(bytes(self.buf[:4])):
                    self.on_error("no sync, %d byte(s) dropped" % self._resync())
                    continue
                return None
            if self.buf[:4] != SYNC:
                self.on_error("no sync, %d byte(s) dropped" % self._resync())
                continue
            length = U16.unpack_from(self.buf, 4)[0]
            if length > self.max_payload:
                self.on_error("payload length %d above %d, frame dropped" % (length, self.max_payload))
                self._resync()
                continue
            if len(self.buf) < length + 8:
                return None
            frame = bytes(self.buf[: length + 8])
            del self.buf[: length + 8]
            carried = U16.unpack_from(frame, length + 6)[0]
            computed = checksum(frame[4: length + 6])
            if carried != computed:
                self.on_error("bad sum %04x, expected %04x, frame dropped" % (carried, computed))
                continue
            return frame[6: length + 6]


def parse_frames(data):
    """Splits reply bytes into payloads; raises ValueError on a bad frame (test helper)."""
    payloads = []
    pos = 0
    while pos < len(data):
        if data[pos: pos + 4] != SYNC:
            raise ValueError("no sync at %d" % pos)
        if len(data) - pos < 6:
            raise ValueError("truncated head at %d" % pos)
        length = U16.unpack_from(data, pos + 4)[0]
        end = pos + 8 + length
        if end > len(data):
            raise ValueError("truncated frame at %d" % pos)
        if checksum(data[pos + 4: end - 2]) != U16.unpack_from(data, end - 2)[0]:
            raise ValueError("bad sum at %d" % pos)
        payloads.append(bytes(data[pos + 6: end - 2]))
        pos = end
    return payloads
