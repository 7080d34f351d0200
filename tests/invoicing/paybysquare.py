#!/usr/bin/env python3
"""Unpacks PAY by square codes the way a banking app does, without the program's code:
base32hex by hand, the 2-byte header and length, raw LZMA1 through Python's lzma module, the
CRC32 checked. Prints one JSON object per code given: {"header": "0000", "fields": [...]}, or
{"error": "..."} for a code that does not unpack."""
import json
import lzma
import struct
import sys
import zlib

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUV"


def base32hex(text):
    bits, held, out = 0, 0, bytearray()
    for ch in text:
        bits = (bits << 5) | DIGITS.index(ch)
        held += 5
        if held >= 8:
            held -= 8
            out.append((bits >> held) & 0xFF)
    return bytes(out)


def unpack(code):
    raw = base32hex(code.strip())
    header, length = raw[:2], struct.unpack("<H", raw[2:4])[0]
    lzma1 = {"id": lzma.FILTER_LZMA1, "lc": 3, "lp": 0, "pb": 2, "dict_size": 128 * 1024}
    data = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1]).decompress(
        raw[4:], max_length=length)
    if len(data) != length:
        raise ValueError("length %d, header says %d" % (len(data), length))
    crc, body = struct.unpack("<I", data[:4])[0], data[4:]
    if crc != zlib.crc32(body):
        raise ValueError("CRC32 does not match")
    return {"header": header.hex(), "fields": body.decode("utf-8").split("\t")}


for arg in sys.argv[1:]:
    try:
        print(json.dumps(unpack(arg)))
    except Exception as e:  # one line per code whatever happens
        print(json.dumps({"error": str(e)}))
