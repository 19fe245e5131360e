#!/usr/bin/env python3
# Writes the seeds of the chat-text fuzz target (run from this folder): the first byte is the
# cleaning's length, then lines typed into the chat and sent by the client, '\n' apart.
seeds = {
    'commands.bin': bytes([32]) + b'/list\n/mute 2\n/mute 2\n/help mute\n/?\n/kick 1\n/kick 2\n/list',
    'numbers.bin': bytes([8]) + b'/mute 99999999999999999999\n/mute -3\n/mute 2 3\n/mute 0x2\n/MUTE 2\n/mute\n/kick',
    'markup.bin': bytes([256 - 1]) + '<b>bold</b> <#FF0000>red</color> \x1b[31m\r\nforged\u2028line\u202e'.encode(),
    'unknown.bin': bytes([16]) + b'/guns\n/\n   \n/ list\nhello there\n\xff\xfe\xc3',
    'long.bin': bytes([0]) + b'x' * 300 + b'\n' + '\u00e9'.encode() * 300,
}
for name, data in seeds.items():
    with open('seeds/' + name, 'wb') as f:
        f.write(data)
