#!/usr/bin/env bash
# Opens quarnel-fade's HTML page of a hostile message in a real browser (headless Chromium):
# the page must hold no element the message tried to add, and the first and last characters'
# pixels must carry their colours. Not part of the test command, as Chromium is large.
#     bash tools/html_check.sh [SCREENSHOT.png]     (after a build of quarnel-fade)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages chromium python3 python3-pil
fade="$PWD/build/bin/quarnel-fade"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot="${1:-$work/page.png}"

message='<script>alert("x")</script>"'"'"'&<b>bold</b> & <img src=x onerror=alert(1)>'
"$fade" --format html-page --start FF0000 --middle 00C000 --end 0000FF "$message" >"$work/page.html"
browse() {
    timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" "$@" "file://$work/page.html" 2>/dev/null
}
browse --dump-dom >"$work/dom.html"
browse --window-size=600,60 --force-device-scale-factor=4 --screenshot="$shot" >/dev/null

/usr/bin/python3 - "$work/page.html" "$work/dom.html" "$shot" "$message" <<'PY'
import html, re, sys
from PIL import Image
page, dom, shot, message = sys.argv[1:]
colors = re.findall(r'color:#([0-9A-F]{6})', open(page).read())
tree = open(dom).read()
body = tree[tree.index('<body'):]
failures = []
for tag in ('<script', '<img', '<b>'):
    if tag in body:
        failures.append(f'the page holds {tag}')
text = html.unescape(re.sub(r'<[^>]*>', '', body))
if text.strip() != message:
    failures.append(f'the page shows {text.strip()!r}')
image = Image.open(shot).convert('RGB')
width, height = image.size
ink = [(x, y) for y in range(height) for x in range(width) if sum(image.getpixel((x, y))) < 600]
left, right = min(x for x, _ in ink), max(x for x, _ in ink)
for name, hex_color, x0, x1 in (('first', colors[0], left, left + 30),
                                 ('last', colors[-1], right - 30, right)):
    want = tuple(int(hex_color[i:i + 2], 16) for i in (0, 2, 4))
    got = min((image.getpixel(p) for p in ink if x0 <= p[0] <= x1),
              key=lambda c: sum((a - b) ** 2 for a, b in zip(c, want)))
    print(f'{name} character: #{hex_color} in the markup, {"#%02X%02X%02X" % got} on screen')
    if got != want:
        failures.append(f'the {name} character is drawn in {got}, not {want}')
for failure in failures:
    print('FAIL:', failure)
print('the page shows the message as text' if not failures else '')
sys.exit(1 if failures else 0)
PY
