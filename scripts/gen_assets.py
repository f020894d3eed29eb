#!/usr/bin/env python3
"""Turns the page's build output into the host's compiled-in asset table.

usage: gen_assets.py <page dist folder> <output .cpp>

Every file below the dist folder becomes one entry, keyed by its path from the
folder root ("/index.html", "/textures/wood/iron/.gitkeep"). Bodies are
brotli-compressed; files with identical bytes share one stored body. The
bodies go into a binary blob beside the .cpp (same name, ".bin"), which the
.cpp pulls in with the assembler's .incbin, so the compiler never sees tens of
megabytes of array literal. The table itself is sorted by path bytes for a
binary-search lookup.

Outputs are rewritten only when their content changes, so make and cmake do
not rebuild an unchanged page. Compressed bodies are cached by content hash in
a folder beside the outputs to keep repeated builds fast.
"""

import hashlib
import os
import sys
from concurrent.futures import ProcessPoolExecutor

try:
    import brotli
except ImportError:  # a Python of its own (pyenv, venv) may lack Debian's python3-brotli
    system_python = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system_python) and os.path.exists(system_python):
        os.execv(system_python, [system_python, *sys.argv])
    sys.exit("gen_assets: the python3 brotli module is missing (install python3-brotli)")

# Standard brotli; 11 costs minutes on the full page for a few percent.
QUALITY = 9
CACHE_DIR_NAME = "asset-cache"


def collect(dist):
    """Returns [(path, file system path)] for every file below dist."""
    found = []
    seen = set()
    for root, dirs, files in os.walk(dist, followlinks=True):
        real = os.path.realpath(root)
        if real in seen:  # a linked folder that loops back
            dirs[:] = []
            continue
        seen.add(real)
        dirs.sort()
        for name in files:
            full = os.path.join(root, name)
            if not os.path.isfile(full):
                continue
            rel = os.path.relpath(full, dist).replace(os.sep, "/")
            found.append(("/" + rel, full))
    return found


def compress(raw):
    return brotli.compress(raw, quality=QUALITY)


def cpp_string(data):
    """A C++ string literal for the given bytes; octal escapes keep it unambiguous."""
    out = ['"']
    for b in data:
        c = chr(b)
        if c in '\\"':
            out.append("\\" + c)
        elif 0x20 <= b < 0x7F and c != "?":  # '?' would risk trigraph-like sequences in old modes
            out.append(c)
        else:
            out.append("\\%03o" % b)
    out.append('"')
    return "".join(out)


def gas_string(text):
    """An assembler string for .incbin, then wrapped as C++ literal text."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return '"' + escaped + '"'


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compressed_bodies(unique, cache_dir):
    """Returns {sha256: compressed bytes}, using and refreshing the cache."""
    os.makedirs(cache_dir, exist_ok=True)
    result = {}
    todo = []
    for digest, raw in unique.items():
        cached = os.path.join(cache_dir, "%s-q%d.br" % (digest, QUALITY))
        try:
            with open(cached, "rb") as f:
                result[digest] = f.read()
        except FileNotFoundError:
            todo.append((digest, raw))
    if todo:
        # Big bodies first so the pool stays busy to the end.
        todo.sort(key=lambda item: -len(item[1]))
        workers = min(len(todo), os.cpu_count() or 1)
        if workers > 1:
            with ProcessPoolExecutor(max_workers=workers) as pool:
                bodies = list(pool.map(compress, [raw for _, raw in todo]))
        else:
            bodies = [compress(raw) for _, raw in todo]
        for (digest, _), body in zip(todo, bodies):
            result[digest] = body
            write_if_changed(os.path.join(cache_dir, "%s-q%d.br" % (digest, QUALITY)), body)
    keep = {"%s-q%d.br" % (d, QUALITY) for d in unique}
    for name in os.listdir(cache_dir):
        if name not in keep:
            os.remove(os.path.join(cache_dir, name))
    return result


def generate(dist, out_cpp):
    if not os.path.isdir(dist):
        sys.exit("gen_assets: %s is not a folder; build the page first (make ui)" % dist)
    files = collect(dist)
    if not any(path == "/index.html" for path, _ in files):
        sys.exit("gen_assets: %s has no index.html; build the page first (make ui)" % dist)

    raw_by_path = {}
    unique = {}
    for path, full in files:
        with open(full, "rb") as f:
            raw = f.read()
        digest = hashlib.sha256(raw).hexdigest()
        raw_by_path[path] = (digest, len(raw))
        unique.setdefault(digest, raw)

    out_dir = os.path.dirname(os.path.abspath(out_cpp))
    os.makedirs(out_dir, exist_ok=True)
    bodies = compressed_bodies(unique, os.path.join(out_dir, CACHE_DIR_NAME))

    # Lay out each distinct body once, in a stable order.
    blob = bytearray()
    offsets = {}
    for digest in sorted(unique):
        offsets[digest] = len(blob)
        blob += bodies[digest]

    def key(path):
        return path.encode("utf-8", "surrogateescape")

    rows = []
    for path in sorted(raw_by_path, key=key):
        digest, original = raw_by_path[path]
        rows.append("    {%s, %d, %d, %d},\n" % (
            cpp_string(key(path)), offsets[digest], len(bodies[digest]), original))

    blob_path = os.path.splitext(os.path.abspath(out_cpp))[0] + ".bin"
    blob_digest = hashlib.sha256(blob).hexdigest()
    incbin = cpp_string(gas_string(blob_path).encode("utf-8", "surrogateescape"))[1:-1]

    cpp = (
        "// Generated by scripts/gen_assets.py from the page build; do not edit.\n"
        "// Blob %s, sha256 %s: a changed blob changes this file, so it is reassembled.\n"
        "#include \"embedded_assets.h\"\n"
        "\n"
        "#include <array>\n"
        "#include <cstddef>\n"
        "#include <cstdint>\n"
        "\n"
        "extern \"C\" {\n"
        "__attribute__((visibility(\"hidden\"))) extern const std::uint8_t varnel_embedded_asset_blob[];\n"
        "}\n"
        "\n"
        "__asm__(\n"
        "    \"  .section .rodata.varnel_assets,\\\"a\\\",@progbits\\n\"\n"
        "    \"  .balign 64\\n\"\n"
        "    \"  .globl varnel_embedded_asset_blob\\n\"\n"
        "    \"  .hidden varnel_embedded_asset_blob\\n\"\n"
        "    \"varnel_embedded_asset_blob:\\n\"\n"
        "    \"  .incbin %s\\n\"\n"
        "    \"  .byte 0\\n\"\n"
        "    \"  .previous\\n\");\n"
        "\n"
        "namespace varnel {\n"
        "namespace {\n"
        "\n"
        "constexpr std::size_t kBlobSize = %d;\n"
        "constexpr std::array<AssetEntry, %d> kEntries{{\n"
        "%s"
        "}};\n"
        "\n"
        "}  // namespace\n"
        "\n"
        "constinit const AssetTable EMBEDDED_ASSETS(kEntries, std::span<const std::uint8_t>(varnel_embedded_asset_blob, kBlobSize));\n"
        "\n"
        "}  // namespace varnel\n"
    ) % (os.path.basename(blob_path), blob_digest, incbin, len(blob), len(rows), "".join(rows))

    # The blob first: the .cpp that names it must never be newer than it.
    write_if_changed(blob_path, bytes(blob))
    changed = write_if_changed(out_cpp, cpp.encode("utf-8"))
    total = sum(original for _, original in raw_by_path.values())
    print("gen_assets: %d entries, %d distinct bodies, %.1f MB -> %.1f MB%s" % (
        len(rows), len(unique), total / 1e6, len(blob) / 1e6, "" if changed else " (unchanged)"))


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: gen_assets.py <page dist folder> <output .cpp>")
    generate(argv[1], argv[2])


if __name__ == "__main__":
    main(sys.argv)
