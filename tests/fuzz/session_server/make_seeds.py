#!/usr/bin/env python3
"""Seeds of the two session fuzz targets, written with the session's own encodings (most
significant bit first; net ids in 5 or 5 + 10 bits; texts and byte arrays padded to a byte with a
32- or 8-bit length; sub-streams with a (4, 14, 22) length). Each seed is a series of packets
[length byte][bytes], the packets one peer would send:
  session_server/seeds: a client's Helo, then AddPlayer requests, a LoadLevelAck and a container;
  session_client/seeds: the host's Helo, then AddHost, AddPlayer, LoadLevel and a container.
Run from anywhere: python3 tests/fuzz/session_server/make_seeds.py. CI reruns it and fails on a
difference."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PROTOCOL = 7
VERSION = "v1.4a0 2617"
ID = {"Helo": 1, "AddHost": 2, "AddPlayer": 4, "Move": 6, "Delta": 7, "Event": 8, "LoadLevel": 9,
      "RequestSkin": 10, "SendSkin": 11, "Container": 12, "Chat": 13}


class Bits:
    def __init__(self):
        self.bits = []

    def uint(self, value, n):
        self.bits += [(value >> (n - 1 - i)) & 1 for i in range(n)]
        return self

    def bool(self, v):
        return self.uint(1 if v else 0, 1)

    def msg(self, name):
        return self.uint(ID[name], 4)

    def net_id(self, v):
        return self.uint(v, 5) if v < 31 else self.uint(31, 5).uint(v - 31, 10)

    def pad(self):
        while len(self.bits) % 8:
            self.bits.append(0)
        return self

    def array(self, data, len_bits):
        self.pad().uint(len(data), len_bits)
        for b in data:
            self.uint(b, 8)
        return self

    def text(self, s):
        return self.array(s.encode("utf-8"), 32)

    def two_tier(self, v, small, large):
        return self.bool(True).uint(v, small) if v < (1 << small) else self.bool(False).uint(v, large)

    def sub(self, payload):
        n = len(payload)
        if n < 16:
            self.bool(True).uint(n, 4)
            for b in payload:
                self.uint(b, 8)
            return self
        self.uint(1, 2).uint(n, 14) if n < (1 << 14) else self.uint(0, 2).uint(n, 22)
        self.pad()
        for b in payload:
            self.uint(b, 8)
        return self

    def bytes(self):
        out = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, out[i:i + 8])), 2) for i in range(0, len(out), 8))


def container(instance, frame, messages):
    b = Bits().msg("Container").uint(instance, 4).uint(frame, 22)
    for m in messages:
        b.sub(m)
    return b.bool(True).uint(0, 4).bytes()


def packets(*msgs):
    out = b""
    for m in msgs:
        assert len(m) < 256
        out += bytes([len(m)]) + m
    return out


client_helo = Bits().msg("Helo").net_id(PROTOCOL).text(VERSION).text("fuzzer").bytes()
add_player_req = Bits().msg("AddPlayer").net_id(0).text("fuzz#0").text("fuzzer").array([1, 2, 3, 4], 8).bytes()
add_player_req2 = Bits().msg("AddPlayer").net_id(1).text("fuzz#1").text("fuzzer 2").array([], 8).bytes()
load_ack = Bits().msg("LoadLevel").two_tier(5, 4, 32).bytes()
move = Bits().msg("Move").net_id(8).uint(0xABCD, 16).bytes()
delta_ack = Bits().msg("Delta").net_id(40).bool(False).uint(3, 6).bytes()
chat = Bits().msg("Chat").net_id(1).text("fuzzer").text("hello").bytes()
send_skin = Bits().msg("SendSkin").net_id(0).text("fuzz#0").array([9, 9, 9], 32).bytes()

server_seeds = {
    "helo.bin": packets(client_helo),
    "helo_addplayer.bin": packets(client_helo, add_player_req, add_player_req2),
    "helo_loadlevel_ack.bin": packets(client_helo, load_ack),
    "helo_container.bin": packets(client_helo, add_player_req, container(2, 100, [move, delta_ack])),
    "helo_chat_skin.bin": packets(client_helo, add_player_req, chat, send_skin),
}

server_helo = (Bits().msg("Helo").net_id(PROTOCOL).text(VERSION).bool(False).net_id(1).text("host")
               .text("Lobby").bytes())
add_host = Bits().msg("AddHost").net_id(1).text("me").net_id(2).text("other").net_id(0).bytes()
add_player = (Bits().msg("AddPlayer").net_id(9).net_id(1).net_id(0).text("me#0").text("me").array([1], 8)
              .net_id(10).net_id(2).net_id(0).text("o#0").text("other").array([], 8).net_id(0).bytes())
load_level = Bits().msg("LoadLevel").bool(False).two_tier(3, 4, 32).bool(True).uint(0x1234, 32).uint(2, 4).bytes()
move_ack = Bits().msg("Move").net_id(9).uint(0x55, 8).bytes()
delta = Bits().msg("Delta").net_id(9).bool(True).bool(False).uint(1, 6).bytes()

client_seeds = {
    "helo.bin": packets(server_helo),
    "helo_addplayer.bin": packets(server_helo, add_host, add_player),
    "helo_loadlevel.bin": packets(server_helo, add_host, load_level),
    "helo_container.bin": packets(server_helo, add_host, add_player, load_level, container(2, 50, [move_ack, delta])),
}

for folder, seeds in (("session_server", server_seeds), ("session_client", client_seeds)):
    path = os.path.join(HERE, "..", folder, "seeds")
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)
