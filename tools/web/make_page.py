#!/usr/bin/env python3
"""Writes a page's folder from what Emscripten linked (PROGRAM.js and PROGRAM.wasm):

- index.html, the whole page in one file, which opens from disk as from a server: the script
  inline, and the WebAssembly inside it gzip-compressed and in base64, first in its head,
  unpacked by the browser (DecompressionStream) as the page starts. Stored so, the file is
  about as small gzipped as the WebAssembly alone, where plain base64 would make it a third
  larger;
- where ICON (the program's icon, 32 x 32 XPM text) is given: the icon as the page's favicon
  (inline), icon-192.png and icon-512.png, a web app manifest (manifest.webmanifest) and a
  service worker (sw.js) that keeps the page for use offline once it has been opened from a
  server.

    make_page.py TEMPLATE PROGRAM_JS FOLDER TITLE [ICON]

TEMPLATE is index.html.in: @PAGE_PROGRAM@ becomes TITLE, and @PAGE_HEAD@ and @PAGE_SCRIPT@
what this script writes.
"""

import base64
import gzip
import hashlib
import json
import re
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path


def read_xpm(path):
    """The rows of an XPM picture as lists of (r, g, b, a)."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', Path(path).read_text(encoding="ascii"))
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colours]:
        key, rest = entry[:per_pixel], entry[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        else:
            palette[key] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)]
            for row in rows]


def png(rows, size):
    """A PNG of the picture at size x size pixels, each pixel its nearest source pixel's, so
    that the icon's pixel-drawn edges stay sharp."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        source = rows[y * height // size]
        for x in range(size):
            raw.extend(source[x * width // size])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Unpacks and compiles the WebAssembly as soon as the page has it, in a script of its own at the
# top of the page's head, so that the compiling goes on while the browser reads the style, the
# markup and the program's script (the buttons a few milliseconds sooner on the screen): the
# bytes read by the browser's own base64 reading where it has it (or a data: address), unpacked
# whole through a DecompressionStream written and read by hand (about half as
# long at a page's start as piping a Response through it), and compiled away from the page's own
# work (WebAssembly.compile decodes the module on a thread of its own, where compiling from a
# stream decodes it as the page reads it). A failure is kept for the program's start to report.
UNPACK = """
var szablonyProgram = new Promise(function (resolve) {
  var packed = document.getElementById('szablony-wasm').textContent;
  resolve(Uint8Array.fromBase64 ? Uint8Array.fromBase64(packed)
          : fetch('data:application/octet-stream;base64,' + packed).then(function (r) { return r.arrayBuffer(); }));
}).then(function (bytes) {
  var unpacking = new DecompressionStream('gzip');
  var writer = unpacking.writable.getWriter();
  writer.write(bytes);
  writer.close();
  var reader = unpacking.readable.getReader();
  var parts = [];
  var size = 0;
  function read() {
    return reader.read().then(function (part) {
      if (part.done) return;
      parts.push(part.value);
      size += part.value.length;
      return read();
    });
  }
  return read().then(function () {
    var wasm = new Uint8Array(size);
    for (var i = 0, at = 0; i < parts.length; at += parts[i].length, ++i) wasm.set(parts[i], at);
    return WebAssembly.compile(wasm);
  });
}).then(function (module) {
  return { module: module };
}, function (error) {
  return { error: error };
});
"""

# Hands the compiled WebAssembly to Emscripten's start (Module.instantiateWasm), which waits for
# it; a browser without DecompressionStream or WebAssembly is told so in its words.
LOADER = """
Module.instantiateWasm = function (imports, receive) {
  szablonyProgram.then(function (made) {
    if (made.error) throw made.error;
    return WebAssembly.instantiate(made.module, imports).then(function (instance) {
      receive(instance, made.module);
    });
  }).catch(function (error) { Module.onAbort(error); });
  return {};
};
"""


def optimised(path, folder):
    """The WebAssembly once more through Binaryen's wasm-opt for size, to a fixed point: Emscripten
    optimises it once, before the last of its own passes, and a second round finds a hundredth
    more. The file as it is where wasm-opt is not installed."""
    wasm_opt = shutil.which("wasm-opt")
    if not wasm_opt:
        return path
    out = folder / (path.stem + ".optimised.wasm")
    # A function called from one place stays apart from its caller, as at the link (see
    # vcl/web/CMakeLists.txt).
    subprocess.run([wasm_opt, str(path), "-Oz", "--converge", "--one-caller-inline-max-function-size=0",
                    "-o", str(out)], check=True)
    return out


def compress(path):
    """The file's bytes in gzip's format, as small as zopfli makes it (a twentieth smaller than gzip -9),
    or as gzip makes it where zopfli is not installed."""
    zopfli = shutil.which("zopfli")
    if zopfli:
        return subprocess.run([zopfli, "--gzip", "-c", str(path)], stdout=subprocess.PIPE,
                              check=True).stdout
    return gzip.compress(path.read_bytes(), 9, mtime=0)


# Terser (Debian's node-terser) run on a script from its standard input: every name shortened and
# unused code dropped, but for Module, which the page's own script before it fills in.
TERSER = """
const terser = require('terser');
let source = '';
process.stdin.on('data', (chunk) => { source += chunk; });
process.stdin.on('end', () => {
  terser.minify(source, {toplevel: true, compress: {passes: 2}, mangle: {reserved: ['Module']}})
    .then((made) => process.stdout.write(made.code), (error) => { console.error(error); process.exit(1); });
});
"""


def minified(script):
    """The script as small as Terser makes it, or as it is where Terser is not installed."""
    node = shutil.which("node") or shutil.which("nodejs")
    folder = Path("/usr/share/nodejs")
    if not node or not (folder / "terser").is_dir():
        return script
    return subprocess.run([node, "-e", TERSER], input=script, stdout=subprocess.PIPE, check=True,
                          text=True, env={"NODE_PATH": str(folder)}).stdout


def compact(page):
    """The page's own markup without what only its reader needs: comments in its style and
    script (/* ... */, and lines that are a // comment), indentation and empty lines."""
    page = re.sub(r"/\*.*?\*/", "", page, flags=re.S)
    page = re.sub(r"^[ \t]*//.*\n", "", page, flags=re.M)
    page = re.sub(r"^[ \t]+", "", page, flags=re.M)
    return re.sub(r"\n{2,}", "\n", page)


def script_text(text):
    """Text safe inside <script>...</script>."""
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def main():
    template, program_js, folder, title = sys.argv[1:5]
    icon = sys.argv[5] if len(sys.argv) > 5 else None
    program_js = Path(program_js)
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    wasm = optimised(program_js.with_suffix(".wasm"), program_js.parent)
    packed = base64.b64encode(compress(wasm)).decode("ascii")
    glue = program_js.read_text(encoding="utf-8")

    head = []
    if icon:
        rows = read_xpm(icon)
        favicon = base64.b64encode(png(rows, 32)).decode("ascii")
        head.append(f'<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,{favicon}">')
        # The manifest and the service worker where the page is served; from disk the browser
        # can read neither.
        head.append("<script>if (/^https?:$/.test(location.protocol)) {\n"
                    "  var manifest = document.createElement('link');\n"
                    "  manifest.rel = 'manifest';\n"
                    "  manifest.href = 'manifest.webmanifest';\n"
                    "  document.head.appendChild(manifest);\n"
                    "  // A host that lacks the worker (the page copied alone) serves the page all the same.\n"
                    "  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});\n"
                    "}</script>")
        head.append('<link rel="apple-touch-icon" href="icon-192.png">')
        for size in (192, 512):
            (folder / f"icon-{size}.png").write_bytes(png(rows, size))
    else:
        head.append('<link rel="icon" href="data:,">')

    head.insert(0, f'<script type="application/octet-stream" id="szablony-wasm">{packed}</script>\n'
                   f'<script>{compact(UNPACK)}</script>')
    script = f'<script>{script_text(minified(LOADER + glue))}</script>'
    page = compact(Path(template).read_text(encoding="utf-8"))
    page = (page.replace("@PAGE_PROGRAM@", title).replace("@PAGE_HEAD@", "\n".join(head))
            .replace("@PAGE_SCRIPT@", script))
    (folder / "index.html").write_text(page, encoding="utf-8")
    # The script the page once loaded beside it, which a folder built before may still hold.
    (folder / program_js.name).unlink(missing_ok=True)

    if icon:
        manifest = {
            "name": title,
            "short_name": title,
            "start_url": "./",
            "scope": "./",
            "display": "standalone",
            "background_color": "#ffffff",
            "theme_color": "#0a246a",
            "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png",
                       "purpose": "any"} for s in (192, 512)],
        }
        (folder / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n",
                                                    encoding="utf-8")
        files = ["./", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
        digest = hashlib.sha256()
        for name in files[1:]:
            digest.update((folder / name).read_bytes())
        worker = Path(__file__).with_name("sw.js.in").read_text(encoding="utf-8")
        worker = (worker.replace("@CACHE@", json.dumps(f"{title}-{digest.hexdigest()[:16]}"))
                  .replace("@FILES@", json.dumps(files)))
        (folder / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
