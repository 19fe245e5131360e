#!/usr/bin/env python3
# Writes the seeds of the two datagram-layer fuzz targets, lobby_datagrams and host_datagrams
# (run from this folder). A seed is a list of datagrams, each [flags][length, 2 bytes little
# endian][bytes]; flag 1 sends it as the harness's own connection, flag 2 lets the service read
# before the next one. The datagrams follow ENet's protocol (enet/protocol.h): a big-endian
# header word (peer id, session, compressed and sent-time flags), then commands; inside the
# reliable and unsequenced sends, our own lobby and peer messages (bit-packed, least
# significant bit first, so byte fields and 16-bit counts are little endian).
import os
import struct

ACK_FLAG, UNSEQ_FLAG = 0x80, 0x40


def header(peer=0x0FFF, sent_time=True):
    word = peer | (0x8000 if sent_time else 0)
    return struct.pack('>H', word) + (struct.pack('>H', 0x1234) if sent_time else b'')


def command(number, channel, seq, flags=ACK_FLAG):
    return struct.pack('>BBH', number | flags, channel, seq)


def connect(connect_id=0x01020304, channels=3):
    return header() + command(2, 0xFF, 1) + struct.pack('>HBBIIIIIIIIII', 0, 0xFF, 0xFF, 1392, 32768, channels, 0, 0,
                                                       5000, 2, 2, connect_id, 0)


def reliable(payload, channel=0, seq=1):
    return command(6, channel, seq) + struct.pack('>H', len(payload)) + payload


def unsequenced(payload, channel=1, group=1):
    return command(9, channel, 0, UNSEQ_FLAG) + struct.pack('>HH', group, len(payload)) + payload


def fragments(payload, channel=0, seq=1, size=40):
    parts = [payload[i:i + size] for i in range(0, len(payload), size)]
    out = b''
    for n, part in enumerate(parts):
        out += command(8, channel, seq + n) + struct.pack('>HHIIII', seq, len(part), len(parts), n, len(payload),
                                                          n * size) + part
    return out


def text(s):
    b = s.encode()
    return struct.pack('<H', len(b)) + b


def datagram(data, own=True, read=True):
    return bytes([(1 if own else 0) | (2 if read else 0)]) + struct.pack('<H', len(data)) + data


SECRET = bytes(range(16))
sign_in = bytes([1, 1]) + text('fuzz') + text('Fuzz') + text('')
subscribe = bytes([4]) + SECRET
publish = bytes([2]) + SECRET + text('session') + struct.pack('<H', 60005) + text('')
connect_request = bytes([64, 1]) + text('alice') + SECRET + struct.pack('<H', 0)
stream_chunk = bytes([68]) + struct.pack('<I', 0x811C9DC5) + bytes([0x03]) + b'\x05\x00\x00\x00\x05\x00hello'
peer_datagram = bytes([69, 1, 2, 3])

lobby = {
    'stranger-connect': datagram(connect(), own=False),
    'stranger-junk': datagram(b'\x8f\xff\x00\x00\x85\xff\x00\x01', own=False) + datagram(b'\x00', own=False),
    'sign-in': datagram(header(0) + reliable(sign_in)),
    'sign-in-then-requests': datagram(header(0) + reliable(sign_in) + reliable(subscribe, seq=2)) +
                             datagram(header(0, False) + reliable(publish, seq=3)),
    'unsequenced-subscribe': datagram(header(0) + unsequenced(subscribe)),
    'fragmented-sign-in': datagram(header(0) + fragments(sign_in + bytes(60))),
    'ping-throttle-bandwidth': datagram(header(0) + command(5, 0xFF, 1) + command(11, 0xFF, 2) +
                                        struct.pack('>III', 5000, 2, 2) + command(10, 0xFF, 3) + struct.pack('>II', 0, 0)),
    'disconnect': datagram(header(0) + command(4, 0xFF, 1) + struct.pack('>I', 0)),
}
host = {
    'stranger-connect': lobby['stranger-connect'],
    'connect-request': datagram(header(0) + reliable(connect_request)),
    'request-then-stream': datagram(header(0) + reliable(connect_request)) +
                           datagram(header(0) + reliable(stream_chunk, channel=1, seq=1)) +
                           datagram(header(0) + unsequenced(peer_datagram, channel=2)),
    'fragmented-request': datagram(header(0) + fragments(connect_request, size=8)),
    'ping-throttle-bandwidth': lobby['ping-throttle-bandwidth'],
    'disconnect': lobby['disconnect'],
}
for folder, seeds in (('seeds', lobby), ('../host_datagrams/seeds', host)):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
