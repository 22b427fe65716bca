"""Self-test of the simulated front end: hand-built request bytes against a running simulator."""

import json
import os
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fesproto as P  # noqa: E402
import knobs as K  # noqa: E402

SOURCE_DIR = os.environ.get("VELMORA_SOURCE_DIR", os.path.join(HERE, "..", ".."))
SAMPLE_SQL = os.path.join(SOURCE_DIR, "data", "sample", "plant.sql")
BIG_RTU = 99
BIG_COUNT = 300
SMALL_COUNT = 9


def frame(payload):
    return P.build_frame(bytes(payload))


def build_db(path):
    """The sample plant (when present) plus one RTU with 300 analogue points, for paging."""
    conn = sqlite3.connect(path)
    if os.path.exists(SAMPLE_SQL):
        with open(SAMPLE_SQL, encoding="utf-8") as f:
            conn.executescript(f.read())
    else:
        for table in ("fes_analog", "fes_digital", "fes_accuml"):
            conn.execute("CREATE TABLE %s (RTU_NO INTEGER, DOT_NO INTEGER, TAG_NAME VARCHAR(64),"
                         " DESCRIPTION VARCHAR(64))" % table)
    conn.executemany("INSERT INTO fes_analog (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION) VALUES (?, ?, ?, ?)",
                     [(BIG_RTU, n, "big_ai_%03d" % n, "大量测点%d" % n) for n in range(BIG_COUNT)])
    for table, kind in (("fes_digital", "di"), ("fes_accuml", "pi")):
        conn.executemany("INSERT INTO %s (RTU_NO, DOT_NO, TAG_NAME, DESCRIPTION) VALUES (?, ?, ?, ?)" % table,
                         [(BIG_RTU, n, "big_%s_%d" % (kind, n), "%s%d" % (kind, n)) for n in range(SMALL_COUNT)])
    conn.commit()
    conn.close()


class Sim:
    """The simulator as a subprocess, with its FES and control ports."""

    def __init__(self, *extra):
        self.tmp = tempfile.TemporaryDirectory()
        db = os.path.join(self.tmp.name, "plant.db")
        build_db(db)
        cmd = [sys.executable, "-B", os.path.join(HERE, "fes_sim.py"), "--port", "0", "--db", db,
               "--frozen", "--soe-queue", "16"] + list(extra)
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.control_port = None
        self.port = None
        while self.port is None:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("fes-sim ended before listening")
            if line.startswith("fes-sim control on "):
                self.control_port = int(line.rsplit(":", 1)[1])
            elif line.startswith("fes-sim listening on "):
                self.port = int(line.rsplit(":", 1)[1])
        self.ctl = socket.create_connection(("127.0.0.1", self.control_port), timeout=10)
        self.ctl_file = self.ctl.makefile("rw", encoding="utf-8", newline="\n")

    def command(self, text):
        self.ctl_file.write(text + "\n")
        self.ctl_file.flush()
        return self.ctl_file.readline().strip()

    def stop(self):
        try:
            self.command("quit")
        except OSError:
            pass
        self.ctl_file.close()
        self.ctl.close()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()
        self.tmp.cleanup()


class Link:
    """A workstation-side connection that speaks in whole frames."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)

    def send(self, payload):
        self.sock.sendall(frame(payload))

    def recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("closed after %d of %d bytes" % (len(data), n))
            data += chunk
        return data

    def recv_raw_frame(self):
        start = self.recv_exact(6)
        length = struct.unpack_from("<H", start, 4)[0]
        return start + self.recv_exact(length + 2)

    def recv(self):
        return P.parse_frames(self.recv_raw_frame())[0]

    def ask(self, payload):
        self.send(payload)
        return self.recv()

    def close(self):
        self.sock.close()


def param_req(code, sub, rtu, page=0):
    return P.PARAM_REQ.pack(code, page, 0, sub, rtu)


def value_req(code, sub, rtu, first=-1, last=-1, page=0):
    return P.VALUE_REQ.pack(code, page, 0, sub, rtu, first, last)


def cstr(raw):
    return raw.split(b"\x00", 1)[0].decode("utf-8")


def records(payload, offset, size):
    return [payload[o:o + size] for o in range(offset, len(payload) - size + 1, size)]


HEARTBEAT = bytes.fromhex("01000080")


class FramingTest(unittest.TestCase):
    def test_frames_and_sums(self):
        self.assertEqual(frame(HEARTBEAT), bytes.fromhex("eb90eb90040001000080" "8500"))
        self.assertEqual(frame(b""), bytes.fromhex("eb90eb9000000000"))
        big = bytes([0xFF]) * 300  # sum 76500 + length bytes 0x2C + 0x01 wraps
        self.assertEqual(struct.unpack_from("<H", frame(big), 306)[0], (76500 + 0x2C + 0x01) & 0xFFFF)

    def test_reader_resyncs_after_garbage_and_bad_sum(self):
        errors = []
        reader = P.FrameReader(on_error=errors.append)
        bad = bytearray(frame(bytes([2, 0, 0, 0])))
        bad[-1] ^= 0xFF
        data = b"\x00\x11" + bytes(bad) + frame(HEARTBEAT)
        got = reader.feed(data[:7]) + reader.feed(data[7:])
        self.assertEqual(got, [HEARTBEAT])
        self.assertEqual(len(errors), 2)

    def test_knob_syntax(self):
        self.assertEqual(K.parse_knob("drop 3".split()).remaining, 3)
        k = K.parse_knob("delay 500 code=7 sticky".split())
        self.assertEqual((k.code, k.remaining, k.args), (7, None, ["500"]))
        hb = K.parse_knob(["no-heartbeat"])
        self.assertEqual((hb.code, hb.remaining), (1, None))
        for bad in ("nonsense", "delay", "patch 4", "two-frames both", "count x"):
            with self.assertRaises(K.KnobError, msg=bad):
                K.parse_knob(bad.split())


class SimTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Sim()

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def setUp(self):
        self.assertEqual(self.sim.command("reset"), "ok")
        self.link = Link(self.sim.port)

    def tearDown(self):
        self.link.close()

    def fetch_all(self, make_request):
        """Follows a page chain; returns the reply pages."""
        pages = []
        page = 0
        while True:
            reply = self.link.ask(make_request(page))
            pages.append(reply)
            field = struct.unpack_from("<H", reply, 1)[0]
            self.assertEqual(field & P.PAGE_INDEX_MASK, page)
            if field & P.LAST_PAGE:
                return pages
            page += 1
            self.assertLess(page, 200, "page chain does not end")


class RepliesTest(SimTestCase):
    def test_heartbeat(self):
        self.link.send(HEARTBEAT)
        self.assertEqual(self.link.recv_raw_frame(), bytes.fromhex("eb90eb90040081000080" "0501"))

    def test_rtu_list_echoes_requester_and_counts_its_kind(self):
        for sub, kind_count in ((0, BIG_COUNT), (3, BIG_COUNT), (1, SMALL_COUNT), (5, SMALL_COUNT), (11, 0)):
            reply = self.link.ask(struct.pack("<BHBi", 27, 0, 0, sub))
            self.assertEqual(reply[0], 0x9B)
            self.assertEqual(struct.unpack_from("<H", reply, 1)[0], P.LAST_PAGE)
            self.assertEqual(struct.unpack_from("<i", reply, 4)[0], sub)
            count = struct.unpack_from("<i", reply, 8)[0]
            recs = records(reply, 16, 76)
            self.assertEqual(len(reply), 16 + 76 * count)
            by_no = {struct.unpack_from("<i", r)[0]: struct.unpack_from("<i", r, 8)[0] for r in recs}
            self.assertEqual(by_no[BIG_RTU], kind_count)

    def test_parameters_page_by_page(self):
        pages = self.fetch_all(lambda page: param_req(6, 0, BIG_RTU, page))
        per = (2040 - 20) // 72
        self.assertEqual(len(pages), -(-BIG_COUNT // per))
        dots = []
        for reply in pages:
            self.assertEqual(reply[0], 0x86)
            self.assertLessEqual(len(reply), 2040)
            self.assertEqual(struct.unpack_from("<iii", reply, 4), (0, BIG_RTU, BIG_COUNT))
            for rec in records(reply, 20, 72):
                dot, use, name = P.PARAM_REC.unpack(rec)
                self.assertEqual(cstr(name), "big_ai_%03d" % dot)
                dots.append(dot)
        self.assertEqual(len(pages[0]), 20 + per * 72)
        self.assertEqual(dots, list(range(BIG_COUNT)))

    def test_values_of_a_range_page_by_page(self):
        self.assertEqual(self.sim.command("set ai %d 10 12.5 5" % BIG_RTU), "ok")
        pages = self.fetch_all(lambda page: value_req(7, 0, BIG_RTU, 10, 300, page))
        self.assertEqual(len(pages), 3)
        recs = [P.VALUE_REC_F.unpack(r) for reply in pages for r in records(reply, 16, 20)]
        self.assertEqual([r[0] for r in recs], list(range(10, BIG_COUNT)))
        self.assertEqual(recs[0][1:3], (12.5, 5))
        self.assertEqual(len(pages[0]), 16 + 101 * 20)
        self.assertTrue(all(struct.unpack_from("<ii", p, 4) == (0, BIG_RTU) for p in pages))

    def test_digital_and_accumulator_values(self):
        self.assertEqual(self.sim.command("set di %d 3 1 9" % BIG_RTU), "ok")
        reply = self.link.ask(value_req(9, 4, BIG_RTU, 3, 3))
        self.assertEqual((reply[0], len(reply)), (0x89, 36))
        self.assertEqual(P.VALUE_REC_I.unpack_from(reply, 16)[:3], (3, 1, 9))
        self.assertEqual(self.sim.command("set pi %d 0 4294967296" % BIG_RTU), "ok")
        reply = self.link.ask(value_req(11, 2, BIG_RTU))
        self.assertEqual(reply[0], 0x8B)
        first = P.ACC_REC.unpack_from(reply, 16)
        self.assertEqual(first[:2], (0, 4294967296))
        self.assertEqual(len(reply), 16 + 24 * SMALL_COUNT)

    def test_plant_steps_move_values(self):
        def read(code, rec):
            reply = self.link.ask(value_req(code, 0, BIG_RTU))
            return {r[0]: r[1] for r in (rec.unpack(x) for x in records(reply, 16, rec.size))}

        acc, ai = read(11, P.ACC_REC), read(7, P.VALUE_REC_F)
        self.assertEqual(self.sim.command("tick 3"), "ok")
        acc2, ai2 = read(11, P.ACC_REC), read(7, P.VALUE_REC_F)
        self.assertEqual({d: acc2[d] - acc[d] for d in acc}, {d: 3 * (1 + d % 7) for d in acc})
        self.assertNotEqual(ai, ai2)

    def test_channel_parameters(self):
        reply = self.link.ask(bytes([2, 0, 0, 0]))
        self.assertEqual((reply[0], struct.unpack_from("<H", reply, 1)[0]), (0x82, P.LAST_PAGE))
        recs = [P.CHAN_PARAM_REC.unpack(r) for r in records(reply, 5, 328)]
        self.assertEqual(len(reply), 5 + 328 * len(recs))
        self.assertGreaterEqual(len(recs), 1)
        if os.path.exists(SAMPLE_SQL):
            conn = sqlite3.connect(":memory:")
            with open(SAMPLE_SQL, encoding="utf-8") as f:
                conn.executescript(f.read())
            row = conn.execute("SELECT CHAN_NO, DESCRIPTION, IP2, PORT3, RECV_TIMEOUT FROM fes_channel_para"
                               " ORDER BY CHAN_NO").fetchone()
            first = recs[0]
            self.assertEqual((first[0], cstr(first[2]), cstr(first[10]), first[13], first[19]),
                             (row[0], row[1], row[2], row[3], row[4]))

    def test_rtu_parameters(self):
        reply = self.link.ask(bytes([4, 0, 0, 0]))
        self.assertEqual(reply[0], 0x84)
        recs = {r[0]: r for r in (P.RTU_PARAM_REC.unpack(x) for x in records(reply, 5, 164))}
        self.assertEqual(len(reply), 5 + 164 * len(recs))
        self.assertEqual(recs[BIG_RTU][7], BIG_COUNT)  # analogue point count

    def test_soe_queue_overflow_and_drain(self):
        self.sim.command("push-soe 20")  # queue holds 16
        first = self.link.ask(struct.pack("<BHBi", 12, 0, 0, 0))
        self.assertEqual(struct.unpack_from("<ii", first, 4), (0, 1))
        n1 = (len(first) - 16) // 164
        self.assertEqual(n1, (2040 - 16) // 164)
        second = self.link.ask(struct.pack("<BHBi", 12, 0, 0, 0))
        self.assertEqual(struct.unpack_from("<ii", second, 4), (0, 0))
        self.assertEqual(n1 + (len(second) - 16) // 164, 16)
        rec = P.SOE_REC.unpack_from(first, 16)
        self.assertTrue(cstr(rec[2]))
        chan = self.link.ask(struct.pack("<BHBi", 12, 0, 0, 2))
        self.assertEqual(struct.unpack_from("<i", chan, 4)[0], 2)

    def test_channel_events(self):
        self.link.ask(struct.pack("<BHBi", 12, 0, 0, 2))
        self.sim.command("push-chan-event 3")
        self.sim.command("overflow chan")
        reply = self.link.ask(struct.pack("<BHBi", 12, 0, 0, 2))
        self.assertEqual(struct.unpack_from("<ii", reply, 4), (2, 1))
        recs = [P.CHAN_EVT_REC.unpack(r) for r in records(reply, 16, 80)]
        self.assertEqual([r[1] for r in recs], [4, 2, 4])

    def test_soe_memory_first_indices(self):
        self.sim.command("clear-soe-memory")
        self.sim.command("push-soe 30")
        pages = self.fetch_all(lambda page: bytes([36, page & 0xFF, page >> 8, 0]))
        self.assertEqual([struct.unpack_from("<i", p, 4)[0] for p in pages], [0, 12, 24])
        self.assertEqual([(len(p) - 12) // 164 for p in pages], [12, 12, 6])
        self.assertEqual(pages[0][0], 0xA4)

    def test_value_simulation_request(self):
        req = P.SIM_AI_REQ.pack(16, 0, 0, 1, 1, 0, 42.5, 1, 0.0, 0.0, 0.0, BIG_RTU, 7)
        reply = self.link.ask(req)
        self.assertEqual((reply[0], reply[3]), (0x90, 1))
        value = self.link.ask(value_req(7, 3, BIG_RTU, 7, 7))
        self.assertEqual(P.VALUE_REC_F.unpack_from(value, 16)[:3], (7, 42.5, 1))
        self.assertEqual(self.link.ask(bytes([17, 0, 0, 0]))[0], 0x91)

    def test_channel_monitor_pushes_only_while_started(self):
        start = self.link.ask(struct.pack("<BHBi", 13, 0, 0, 6))
        self.assertEqual((start[0], len(start), struct.unpack_from("<i", start, 4)[0]), (0x8D, 28, 6))
        self.assertEqual(self.sim.command("tick"), "ok")
        pushed = self.link.recv()
        self.assertEqual(pushed[0], 0x8D)
        self.assertEqual(len(pushed), 28 + 2 * 312)
        stop = self.link.ask(struct.pack("<BHBi", 14, 0, 0, 6))
        self.assertEqual(stop[0], 0x8E)
        self.sim.command("tick")
        self.assertEqual(self.link.ask(HEARTBEAT)[0], 0x81)

    def test_unknown_and_short_requests_get_no_reply(self):
        self.link.send(bytes([3, 0, 0, 0]))
        self.link.send(bytes([7, 0, 0, 0, 0, 0, 0, 0]))
        self.assertEqual(self.link.ask(HEARTBEAT)[0], 0x81)

    def test_forwarded_double_points_carry_source_value_plus_one(self):
        if not os.path.exists(SAMPLE_SQL):
            self.skipTest("no sample plant")
        rtus = self.link.ask(struct.pack("<BHBi", 37, 0, 0, 14))
        self.assertEqual(rtus[0], 0xA5)
        rtu = P.RTU_REC.unpack_from(rtus, 16)[0]
        params = self.link.ask(param_req(40, 14, rtu))
        dot, _, _, src_rtu, src_dot = P.FW_PARAM_REC.unpack_from(params, 20)
        self.sim.command("set di %d %d 1" % (src_rtu, src_dot))
        values = self.link.ask(value_req(45, 14, rtu))
        self.assertEqual(P.VALUE_REC_I.unpack_from(values, 16)[:2], (dot, 2))


class KnobTest(SimTestCase):
    def knob(self, text):
        self.assertEqual(self.sim.command("knob " + text), "ok")

    def test_drop_count_then_answers_again(self):
        self.knob("drop 2")
        self.link.send(bytes([2, 0, 0, 0]))
        self.link.send(bytes([4, 0, 0, 0]))
        self.link.send(bytes([36, 0, 0, 0]))
        self.assertEqual(self.link.recv()[0], 0xA4)

    def test_knob_for_one_code_leaves_others(self):
        self.knob("drop code=4")
        self.assertEqual(self.link.ask(bytes([2, 0, 0, 0]))[0], 0x82)
        self.link.send(bytes([4, 0, 0, 0]))
        self.assertEqual(self.link.ask(bytes([4, 0, 0, 0]))[0], 0x84)

    def test_heartbeat_knobs(self):
        self.knob("drop")
        self.assertEqual(self.link.ask(HEARTBEAT)[0], 0x81)  # plain knobs skip heartbeats
        self.link.send(bytes([36, 0, 0, 0]))
        self.knob("no-heartbeat")
        self.link.send(HEARTBEAT)
        self.link.send(HEARTBEAT)
        self.assertEqual(self.link.ask(bytes([36, 0, 0, 0]))[0], 0xA4)
        self.assertIn("no-heartbeat", self.sim.command("knobs"))

    def test_sticky_until_reset(self):
        self.knob("page 0x0003 sticky")
        for _ in range(2):
            self.assertEqual(struct.unpack_from("<H", self.link.ask(bytes([2, 0, 0, 0])), 1)[0], 3)
        self.sim.command("reset")
        self.assertEqual(struct.unpack_from("<H", self.link.ask(bytes([2, 0, 0, 0])), 1)[0], P.LAST_PAGE)

    def test_bad_sync_and_bad_sum(self):
        self.knob("bad-sync")
        self.link.send(HEARTBEAT)
        raw = self.link.recv_raw_frame()
        self.assertEqual(raw[0:4], bytes.fromhex("eb90eb90"))  # heartbeat unaffected
        self.link.send(bytes([2, 0, 0, 0]))
        raw = self.link.recv_raw_frame()
        self.assertEqual(raw[0:4], bytes.fromhex("90eb90eb"))
        self.knob("bad-sum")
        self.link.send(bytes([2, 0, 0, 0]))
        raw = self.link.recv_raw_frame()
        with self.assertRaises(ValueError):
            P.parse_frames(raw)
        self.assertEqual(P.checksum(raw[4:-2]), (struct.unpack_from("<H", raw, len(raw) - 2)[0] - 1) & 0xFFFF)

    def test_two_frames_and_push_before(self):
        self.knob("two-frames push")
        self.link.send(bytes([2, 0, 0, 0]))
        self.assertEqual([self.link.recv()[0], self.link.recv()[0]], [0x82, 0x8D])
        self.knob("push-before 0")
        self.link.send(bytes([4, 0, 0, 0]))
        self.assertEqual([self.link.recv()[0], self.link.recv()[0]], [0x8D, 0x84])

    def test_split_and_delay_keep_the_frame_whole(self):
        self.knob("split 3 100")
        started = time.monotonic()
        self.assertEqual(self.link.ask(bytes([2, 0, 0, 0]))[0], 0x82)
        self.assertGreaterEqual(time.monotonic() - started, 0.19)
        self.knob("delay 300")
        started = time.monotonic()
        self.assertEqual(self.link.ask(bytes([4, 0, 0, 0]))[0], 0x84)
        self.assertGreaterEqual(time.monotonic() - started, 0.29)

    def test_length_knobs(self):
        self.knob("long")
        self.link.send(bytes([4, 0, 0, 0]))
        self.assertEqual(len(self.link.recv()), 2100)
        self.knob("short")
        self.assertEqual(len(self.link.ask(param_req(6, 0, BIG_RTU))), 19)
        self.knob("tail 7")
        reply = self.link.ask(value_req(7, 0, BIG_RTU, 0, 1))
        self.assertEqual(len(reply), 16 + 2 * 20 + 7)

    def test_counts(self):
        self.knob("count -1")
        self.assertEqual(struct.unpack_from("<i", self.link.ask(param_req(6, 0, BIG_RTU)), 12)[0], -1)
        self.knob("extra-records 2")
        reply = self.link.ask(param_req(6, 0, BIG_RTU, 10))
        self.assertEqual(struct.unpack_from("<i", reply, 12)[0], BIG_COUNT - 2)
        self.assertEqual(P.PARAM_REC.unpack_from(reply, len(reply) - 72)[0], BIG_COUNT - 1)
        self.knob("extra-records")
        reply = self.link.ask(value_req(7, 0, BIG_RTU, 0, 0))
        self.assertEqual([P.VALUE_REC_F.unpack(r)[0] for r in records(reply, 16, 20)], [0, BIG_COUNT])

    def test_endless_chain(self):
        self.knob("endless code=4 sticky")
        for page in range(3):
            field = struct.unpack_from("<H", self.link.ask(bytes([4, page, 0, 0])), 1)[0]
            self.assertEqual(field, page)

    def test_close(self):
        self.knob("close")
        self.link.send(bytes([2, 0, 0, 0]))
        self.assertEqual(self.link.sock.recv(10), b"")

    def test_control_errors_and_state(self):
        self.assertTrue(self.sim.command("knob nonsense").startswith("error"))
        self.assertTrue(self.sim.command("frobnicate").startswith("error"))
        self.assertTrue(self.sim.command("push-soe").startswith("error"))
        self.assertEqual(self.sim.command("ping"), "pong")
        self.link.ask(HEARTBEAT)
        state = json.loads(self.sim.command("state"))
        self.assertGreaterEqual(state["requests"]["1"], 1)
        self.assertTrue(state["frozen"])
        self.assertIn("01000080", json.loads(self.sim.command("requests")))


class CommandLineKnobTest(unittest.TestCase):
    def test_knob_given_at_start(self):
        sim = Sim("--knob", "drop code=2")
        try:
            link = Link(sim.port)
            link.send(bytes([2, 0, 0, 0]))
            self.assertEqual(link.ask(bytes([2, 0, 0, 0]))[0], 0x82)
            link.close()
        finally:
            sim.stop()


if __name__ == "__main__":
    unittest.main()
