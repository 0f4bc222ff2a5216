#!/usr/bin/env python3
"""The icon that Windows shows for an exe has the images that Explorer and the taskbar pick from:
16, 32, 48, 64 and 256 pixels square, each an image of its stated size.

exe_icons.py EXE...

Reads each exe's resources as the system does (the PE's resource directory, the icon group and
the icons it names) and exits 1 with what is wrong. A bitmap image must be 32-bit with its AND
mask; a PNG image must be whole: its chunks' CRCs hold and its pixels unpack to the stated size."""
import struct
import sys
import zlib

RT_ICON, RT_GROUP_ICON = 3, 14
SIZES = [16, 32, 48, 64, 256]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resources_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = [struct.unpack_from("<8xIIII", data, optional + optional_size + 40 * i)
                         for i in range(sections)]

    def at(self, rva):
        """The file offset of a relative virtual address."""
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def resources(self):
        """{type: {id: data}}, each resource in its first language."""
        base = self.at(self.resources_rva)

        def entries(offset):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + offset)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                yield name, target

        found = {}
        for kind, kind_dir in entries(0):
            for name, name_dir in entries(kind_dir & 0x7FFFFFFF):
                _, leaf = next(entries(name_dir & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found.setdefault(kind, {})[name] = self.data[self.at(rva):self.at(rva) + size]
        return found


def png_faults(size, data):
    chunks, at = {}, len(PNG_SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if struct.unpack_from(">I", data, at + 8 + length)[0] != zlib.crc32(kind + body):
            return [f"the PNG's {kind.decode()} chunk fails its CRC"]
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour = struct.unpack_from(">IIBB", chunks[b"IHDR"])
    if (width, height, depth, colour) != (size, size, 8, 6):
        return [f"a PNG of {width}x{height}, depth {depth}, colour type {colour}, not {size}x{size} RGBA"]
    if len(zlib.decompress(chunks[b"IDAT"])) != size * (1 + 4 * size):
        return ["the PNG's pixels are not one filter byte and RGBA for each row"]
    return []


def bitmap_faults(size, data):
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data)
    mask = (size + 31) // 32 * 4 * size
    if (header, width, height, bits) != (40, size, 2 * size, 32):
        return [f"a bitmap of {width}x{height // 2} with {bits} bits, not {size}x{size} with 32"]
    if len(data) != 40 + 4 * size * size + mask:
        return [f"a bitmap of {len(data)} bytes, not its pixels and mask"]
    return []


def faults(path):
    resources = Image(open(path, "rb").read()).resources()
    groups = resources.get(RT_GROUP_ICON, {})
    if len(groups) != 1:
        return [f"{len(groups)} icon groups, not one"]
    group = next(iter(groups.values()))
    count = struct.unpack_from("<4xH", group)[0]
    found, wrong = [], []
    for i in range(count):
        width, height, _, _, _, _, length, icon = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        size = width or 256
        found.append(size)
        data = resources.get(RT_ICON, {}).get(icon)
        if data is None or len(data) != length:
            wrong.append(f"{size}: the icon it names is missing or not of its length")
            continue
        if (height or 256) != size:
            wrong.append(f"{size}: {width}x{height}")
        check = png_faults if data.startswith(PNG_SIGNATURE) else bitmap_faults
        wrong += [f"{size}: {fault}" for fault in check(size, data)]
    if sorted(found) != SIZES:
        wrong.insert(0, f"images of {sorted(found)}, not {SIZES}")
    return wrong


def main(paths):
    failed = False
    for path in paths:
        wrong = faults(path)
        if wrong:
            failed = True
            print(f"FAIL: {path}: " + "; ".join(wrong))
        else:
            print(f"{path}: icons of {', '.join(map(str, SIZES))} pixels")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
