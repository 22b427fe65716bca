#!/usr/bin/python3
"""fes-sim: a simulated front-end system (FES) for the workstation's FES link.

It serves the plant of a configuration database over the framed FES protocol
(EB 90 EB 90, uint16 length, payload, uint16 sum) and lets tests inject faults.

Usage
-----
    /usr/bin/python3 tools/fes-sim/fes_sim.py [--host H] [--port P] [--db FILE]
        [--control-port C] [--knob "NAME [ARGS] [code=C] [count=N] [sticky]"]...
        [--frozen] [--tick-ms MS] [--seed S] [--soe-queue N] [--chan-queue N] [--verbose]

    --host          address to listen on (default 127.0.0.1)
    --port          FES port (default 18004; 0 = a free port)
    --db            SQLite configuration database (e.g. built from data/sample/plant.sql);
                    without it, or when it holds no FES tables, a small built-in plant is served
    --control-port  control socket on 127.0.0.1 (default 0 = a free port; -1 = none)
    --knob          arm a fault knob at start (repeatable; syntax as the control command)
    --frozen        values change only on the control command "tick"
    --tick-ms       length of one plant step while running (default 1000)
    --seed          seed of the value and event generator (default 1)
    --soe-queue     SOE events kept for the next event request (default 256)
    --chan-queue    channel events kept for the next event request (default 64)
    --verbose       log every request and reply to stderr

On start it prints, flushed, "fes-sim control on 127.0.0.1:C" (unless disabled)
and then "fes-sim listening on HOST:PORT"; once the second line is out both
sockets accept connections. Diagnostics go to stderr. SIGTERM/SIGINT stop it.

Requests answered (reply = code + 0x80)
----------------------------------------
  1 heartbeat (81 00 00 80)       2 channel parameters (paged)   4 RTU parameters (paged)
  6/8/10/31 AI/DI/PI/MI parameters, 7/9/11/32 values (paged; first/last point, -1 -1 = all)
  12 SOE (type 0) or channel (type 2) events, drained from their queues, overflow flag
  27 RTU list by requester id (paged)   36 SOE memory, up to 1024 records (paged)
  also: 13/14/15 channel monitor (0x8D frames pushed each plant step while started),
  16..21, 33, 34 value simulations, 22 SOE creation, 23..25 controls (result 0 when the
  point is configured), 26 user command, 28..30 control-point parameters,
  37..47 forwarded data from fes_fw_analog, fes_fw_digital, fes_fw_ddigital, fes_fw_accuml and
  fes_fw_mix (value = the source point's; double points 1/2 = source digital 0/1 + 1; without
  those tables every RTU forwards its own points).
Paged replies carry as many whole records as a 2040-byte payload holds (RTU list 26, parameters
28, forwarded parameters 25, values 101, accumulator values 84, channels 6, RTUs 12, SOE memory
12); page n holds records n*per onward and bit 15 marks the page with the last record.
Other codes are logged to stderr and get no reply. Replies come one by one in
request order; a delayed reply holds back the ones behind it.

Control socket (one command per line, one reply line each; errors "error TEXT")
-------------------------------------------------------------------------------
  ping                                   -> pong
  knob NAME [ARGS] [code=C] [count=N] [sticky]   -> ok
  knobs                                  -> JSON list of armed knobs
  reset                                  -> ok            (disarms every knob)
  push-soe N [RTU DOT]                   -> ok            (N SOE events into queue and memory)
  push-chan-event N [CHAN [STATE]]       -> ok
  overflow soe|chan|mon                  -> ok            (next reply of that kind flags overflow)
  set ai|di|pi|mi RTU DOT VALUE [STATUS] -> ok
  get ai|di|pi|mi RTU DOT                -> JSON {"value", "status", "time", ...}
  chan-state CHAN STATE / rtu-state RTU STATE   -> ok
  push-mon CHAN [N]                      -> ok            (push N 0x8D frames to every client now)
  freeze | run                           -> ok
  tick [N]                               -> ok            (N plant steps now)
  state                                  -> JSON: clients, plant summary, request counts, knobs
  requests [clear]                       -> JSON list of request payloads in hex, or ok
  clear-soe-memory                       -> ok
  close                                  -> ok            (closes every FES connection)
  quit                                   -> ok            (stops the simulator)

Knobs (one-shot unless count=N or sticky; without code= they skip heartbeat replies)
------------------------------------------------------------------------------------
  drop [N]            no reply (N replies)         delay MS         reply MS ms late
  bad-sync [HEX8]     wrong sync bytes (90EB90EB)  bad-sum [V]      wrong checksum
  split [PARTS [GAP]] frame in PARTS writes        two-frames [dup|push|hb]  2nd frame, same write
  push-before [GAP]   0x8D frame first (GAP ms; 0 = same write)
  long [LEN]          payload padded to LEN (2100) short [LEN]      payload cut below its head
  extra-records [N]   N records beyond the announced count
  count V             V in the count field (RTU list bytes 8..11, parameters 12..15,
                      SOE memory first-record index 4..7, value/event replies 12..15)
  endless             last-page bit never set      close            close instead of replying
  no-heartbeat        heartbeats unanswered (sticky unless count=)
  tail [N]            N junk bytes after the records    patch OFF HEX  overwrite payload bytes
  page V              V in the page field
"""

import argparse
import asyncio
import json
import signal
import socket
import sys
import traceback

import fesproto as P
import knobs as K
from plant import Plant, VALUE_KINDS, now_ms
from replies import MIN_REQUEST, ReplyBuilder, chan_mon_payload

REQUEST_LOG_LIMIT = 2000


def log(msg):
    print("fes-sim: " + msg, file=sys.stderr, flush=True)


class Session:
    """One workstation connection."""

    def __init__(self, server, reader, writer):
        self.server = server
        self.reader = reader
        self.writer = writer
        self.monitored = set()
        self.write_lock = asyncio.Lock()
        self.queue = asyncio.Queue()
        self.closed = False
        peer = writer.get_extra_info("peername")
        self.name = "%s:%s" % (peer[0], peer[1]) if peer else "?"
        self.frames = P.FrameReader(on_error=lambda m: log("%s: %s" % (self.name, m)))
        sock = writer.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    async def run(self):
        worker = asyncio.create_task(self._work())
        try:
            while not self.closed:
                data = await self.reader.read(65536)
                if not data:
                    break
                for payload in self.frames.feed(data):
                    self.queue.put_nowait(payload)
        except (ConnectionError, OSError):
            pass
        finally:
            worker.cancel()
            self.close()

    async def _work(self):
        while True:
            payload = await self.queue.get()
            try:
                await self.server.handle(self, payload)
            except (ConnectionError, OSError):
                self.close()
                return
            except Exception:  # keep serving; the request that broke it is in the log
                log("%s: request %s failed:\n%s" % (self.name, bytes(payload).hex(), traceback.format_exc()))

    async def write(self, chunks, gap_ms=0):
        async with self.write_lock:
            for i, chunk in enumerate(chunks):
                if self.closed:
                    return
                if i and gap_ms:
                    await asyncio.sleep(gap_ms / 1000.0)
                self.writer.write(chunk)
                await self.writer.drain()

    def close(self):
        if not self.closed:
            self.closed = True
            self.writer.close()
            self.server.sessions.discard(self)
            log("%s: connection closed" % self.name)


class Server:
    def __init__(self, args):
        self.args = args
        self.plant = Plant(args.db, seed=args.seed, soe_queue=args.soe_queue,
                           chan_queue=args.chan_queue, log=log)
        self.builder = ReplyBuilder(self.plant)
        self.board = K.KnobBoard()
        self.sessions = set()
        self.frozen = args.frozen
        self.requests = {}
        self.request_log = []
        self.stop_event = None
        self.mon_seq = 0
        for text in args.knob or []:
            self.board.add_text(text)

    # ----- FES side

    async def on_client(self, reader, writer):
        session = Session(self, reader, writer)
        self.sessions.add(session)
        log("%s: connected" % session.name)
        await session.run()

    async def handle(self, session, payload):
        code = payload[0] if payload else -1
        self.requests[code] = self.requests.get(code, 0) + 1
        self.request_log.append(bytes(payload).hex())
        del self.request_log[:-REQUEST_LOG_LIMIT]
        if self.args.verbose:
            log("%s: request %s" % (session.name, bytes(payload).hex()))
        if not self.builder.knows(code):
            log("%s: unknown request code %d (%d bytes) ignored" % (session.name, code, len(payload)))
            return
        if len(payload) < MIN_REQUEST.get(code, 4):
            log("%s: request %d of %d bytes is too short, ignored" % (session.name, code, len(payload)))
            return
        armed = self.board.take(code)
        if "close" in armed:
            log("%s: knob close" % session.name)
            session.close()
            return
        if "no-heartbeat" in armed:
            return
        reply = self.builder.build(payload, armed, session)
        if "drop" in armed:
            log("%s: knob drop, reply to %d not sent" % (session.name, code))
            return
        data = frame_reply(reply, armed)
        if "delay" in armed:
            await asyncio.sleep(armed["delay"].arg(0, 0, lambda s: int(s, 0)) / 1000.0)
        if "push-before" in armed:
            gap = armed["push-before"].arg(0, 50, lambda s: int(s, 0))
            push = P.build_frame(self._mon_payload(self._push_channel(session), 1))
            if gap <= 0:
                data = push + data
            else:
                await session.write([push])
                await asyncio.sleep(gap / 1000.0)
        if "two-frames" in armed:
            data += self._second_frame(armed["two-frames"].arg(0, "dup", str), data, session)
        if self.args.verbose:
            log("%s: reply %s" % (session.name, data.hex()))
        if "split" in armed:
            parts = max(1, armed["split"].arg(0, 2, lambda s: int(s, 0)))
            gap = armed["split"].arg(1, 30, lambda s: int(s, 0))
            await session.write(split_bytes(data, parts), gap)
        else:
            await session.write([data])

    def _second_frame(self, how, first, session):
        if how == "push":
            return P.build_frame(self._mon_payload(self._push_channel(session), 1))
        if how == "hb":
            return P.build_frame(P.head(0x81, 0, 0x80))
        return first

    def _push_channel(self, session):
        if session.monitored:
            return min(session.monitored)
        return min(self.plant.channels) if self.plant.channels else 0

    def _mon_payload(self, chan, n):
        c = self.plant.channels.get(chan)
        records = []
        t = now_ms()
        for i in range(n):
            self.mon_seq += 1
            seq = self.mon_seq & 0x7FFF
            if i % 2 == 0:
                data = bytes([0x68, 0x0E, seq & 0xFE, seq >> 7, 0x00, 0x00, 0x0D, 0x01, 0x03, 0x00,
                              0x01, 0x00, 0x01, 0x40, 0x00, 0x00])
                records.append((0, 0, t, data))
                if c is not None:
                    c.rx += 1
            else:
                records.append((1, 0, t, bytes([0x68, 0x04, 0x01, 0x00, seq & 0xFE, seq >> 7])))
                if c is not None:
                    c.tx += 1
        overflow, self.plant.mon_overflow = self.plant.mon_overflow, False
        return chan_mon_payload(self.plant, chan, records[:6], overflow)

    async def push_monitors(self, frames=1):
        for s in list(self.sessions):
            for chan in sorted(s.monitored):
                for _ in range(frames):
                    await s.write([P.build_frame(self._mon_payload(chan, 2))])

    async def ticker(self):
        step = self.args.tick_ms / 1000.0
        while True:
            await asyncio.sleep(step)
            if not self.frozen:
                await self.step(1)

    async def step(self, n):
        for _ in range(n):
            self.plant.tick()
            try:
                await self.push_monitors()
            except (ConnectionError, OSError):
                pass

    # ----- control side

    async def on_control(self, reader, writer):
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                text = line.decode("utf-8", "replace").strip()
                if not text:
                    continue
                try:
                    answer = await self.command(text.split())
                except Exception as exc:  # a bad command must not end the control connection
                    answer = "error %s: %s" % (type(exc).__name__, exc)
                writer.write((answer + "\n").encode("utf-8"))
                await writer.drain()
                if text == "quit":
                    self.stop_event.set()
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def command(self, words):
        cmd, args = words[0], words[1:]
        num = [int(a, 0) for a in args] if cmd not in ("knob", "set", "get", "overflow", "requests") else None
        if cmd == "ping":
            return "pong"
        if cmd == "knob":
            k = self.board.add(K.parse_knob(args))
            log("knob armed: %s" % json.dumps(k.describe(), ensure_ascii=False))
            return "ok"
        if cmd == "knobs":
            return json.dumps(self.board.describe())
        if cmd == "reset":
            self.board.reset()
            return "ok"
        if cmd == "push-soe":
            self._push_soe(*num)
            return "ok"
        if cmd == "push-chan-event":
            self._push_chan_events(*num)
            return "ok"
        if cmd == "overflow":
            setattr(self.plant, {"soe": "soe_overflow", "chan": "chan_overflow", "mon": "mon_overflow"}[args[0]],
                    True)
            return "ok"
        if cmd in ("set", "get"):
            return self._value_command(cmd, args)
        if cmd == "chan-state":
            return "ok" if self.plant.set_channel_state(num[0], num[1]) else "error no channel %d" % num[0]
        if cmd == "rtu-state":
            return "ok" if self.plant.set_rtu_state(num[0], num[1]) else "error no RTU %d" % num[0]
        if cmd == "push-mon":
            for s in list(self.sessions):
                for _ in range(num[1] if len(num) > 1 else 1):
                    await s.write([P.build_frame(self._mon_payload(num[0], 2))])
            return "ok"
        if cmd in ("freeze", "run"):
            self.frozen = cmd == "freeze"
            return "ok"
        if cmd == "tick":
            await self.step(num[0] if num else 1)
            return "ok"
        if cmd == "state":
            return json.dumps(self.state(), ensure_ascii=False)
        if cmd == "requests":
            if args and args[0] == "clear":
                self.request_log = []
                return "ok"
            return json.dumps(self.request_log)
        if cmd == "clear-soe-memory":
            self.plant.soe_memory.clear()
            return "ok"
        if cmd == "close":
            for s in list(self.sessions):
                s.close()
            return "ok"
        if cmd == "quit":
            return "ok"
        return "error unknown command %s" % cmd

    def _push_soe(self, n, rtu=None, dot=None):
        targets = [(p.rtu, p.dot) for p in self.plant.all_points("di")] or [(1, 0)]
        for i in range(n):
            r, d = (rtu, dot) if rtu is not None else targets[i % len(targets)]
            p = self.plant.point("di", r, d)
            value = (0 if p.value else 1) if p is not None else i % 2
            if p is not None:
                p.value, p.time_ms = value, now_ms()
            self.plant.add_soe(r, d, value)

    def _push_chan_events(self, n, chan=None, state=None):
        chans = sorted(self.plant.channels) or [1]
        for i in range(n):
            c = chan if chan is not None else chans[i % len(chans)]
            s = state if state is not None else (4 if i % 2 == 0 else 2)
            self.plant.add_chan_event(c, s, 0.25 if s == 4 else 0.0)

    def _value_command(self, cmd, args):
        kind = args[0]
        if kind not in VALUE_KINDS:
            return "error kind must be one of %s" % ", ".join(VALUE_KINDS)
        rtu, dot = int(args[1], 0), int(args[2], 0)
        if cmd == "get":
            p = self.plant.point(kind, rtu, dot)
            return json.dumps(p.as_dict(), ensure_ascii=False) if p else "error no point"
        value = float(args[3]) if kind == "ai" else int(args[3], 0)
        status = int(args[4], 0) if len(args) > 4 else None
        p = self.plant.set_value(kind, rtu, dot, value, status)
        return "ok" if p else "error no point"

    def state(self):
        return {
            "clients": sorted(s.name for s in self.sessions),
            "monitored": sorted(c for s in self.sessions for c in s.monitored),
            "frozen": self.frozen,
            "plant": self.plant.summary(),
            "requests": {str(k): v for k, v in sorted(self.requests.items())},
            "knobs": self.board.describe(),
        }


def frame_reply(reply, armed):
    payload = reply.payload
    if "page" in armed:
        P.U16.pack_into(payload, 1, armed["page"].arg(0, 0, lambda s: int(s, 0)) & 0xFFFF)
    if "patch" in armed:
        off = int(armed["patch"].args[0], 0)
        data = bytes.fromhex(armed["patch"].args[1])
        if len(payload) < off + len(data):
            payload.extend(b"\x00" * (off + len(data) - len(payload)))
        payload[off: off + len(data)] = data
    if "short" in armed:
        n = armed["short"].arg(0, max(0, reply.head_len - 1), lambda s: int(s, 0))
        del payload[n:]
    if "tail" in armed:
        default = max(1, reply.rec_size // 2) if reply.rec_size else 3
        payload.extend(b"\xee" * armed["tail"].arg(0, default, lambda s: int(s, 0)))
    if "long" in armed:
        n = min(0xFFFF, armed["long"].arg(0, 2100, lambda s: int(s, 0)))
        if len(payload) < n:
            payload.extend(b"\xee" * (n - len(payload)))
    sync = P.SYNC
    if "bad-sync" in armed:
        sync = bytes.fromhex(armed["bad-sync"].args[0]) if armed["bad-sync"].args else b"\x90\xeb\x90\xeb"
    sum_override = None
    if "bad-sum" in armed:
        good = P.checksum(P.U16.pack(len(payload)) + payload)
        sum_override = armed["bad-sum"].arg(0, (good + 1) & 0xFFFF, lambda s: int(s, 0))
    return P.build_frame(payload, sync, sum_override)


def split_bytes(data, parts):
    parts = min(parts, len(data))
    size = -(-len(data) // parts)
    return [data[i: i + size] for i in range(0, len(data), size)]


def parse_args(argv=None):
    ap = argparse.ArgumentParser(description="simulated front-end system for the FES link")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=18004)
    ap.add_argument("--db", default=None)
    ap.add_argument("--control-port", type=int, default=0)
    ap.add_argument("--knob", action="append", default=[])
    ap.add_argument("--frozen", action="store_true")
    ap.add_argument("--tick-ms", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--soe-queue", type=int, default=256)
    ap.add_argument("--chan-queue", type=int, default=64)
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args(argv)
    for text in args.knob:
        try:
            K.parse_knob(text.split())
        except K.KnobError as exc:
            ap.error("--knob %r: %s" % (text, exc))
    return args


async def serve(args, ready=None):
    server = Server(args)
    server.stop_event = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        try:
            loop.add_signal_handler(sig, server.stop_event.set)
        except (NotImplementedError, RuntimeError, ValueError):
            pass
    fes = await asyncio.start_server(server.on_client, args.host, args.port)
    control = None
    if args.control_port >= 0:
        control = await asyncio.start_server(server.on_control, "127.0.0.1", args.control_port)
        print("fes-sim control on 127.0.0.1:%d" % control.sockets[0].getsockname()[1], flush=True)
    port = fes.sockets[0].getsockname()[1]
    summary = server.plant.summary()
    log("plant from %s: %d channel(s), %d RTU(s), points %s"
        % (summary["source"], summary["channels"], summary["rtus"], summary["points"]))
    print("fes-sim listening on %s:%d" % (args.host, port), flush=True)
    if ready is not None:
        ready(server, port, control.sockets[0].getsockname()[1] if control else None)
    ticker = asyncio.create_task(server.ticker())
    try:
        await server.stop_event.wait()
    finally:
        ticker.cancel()
        for s in list(server.sessions):
            s.close()
        fes.close()
        if control:
            control.close()


def main(argv=None):
    args = parse_args(argv)
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
