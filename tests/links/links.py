#!/usr/bin/env python3
"""Level links through the program's own door.

  links.py round-trip PROGRAM ASSETS WORK   every shipped level: --link-of, then --play-link
                                            builds the board --level N builds
  links.py bad KIND PROGRAM ASSETS WORK     one kind of bad link: its message on the welcome
                                            page, a clean exit, the player's store untouched
  links.py guest PROGRAM ASSETS WORK        level 12's link played twice as a guest: the
                                            player's store unchanged, the best kept
  links.py guest-pays PROGRAM ASSETS WORK   a purchase and a reward in a guest play reach the
                                            player's store and are credited there once
  links.py lengths PROGRAM ASSETS           the link length of every shipped level
"""
import base64
import json
import os
import re
import sqlite3
import subprocess
import sys
import zlib

ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")


def run(program, *args, timeout=120, env=None):
    return subprocess.run([program, *args], capture_output=True, text=True, env=dict(ENV, **(env or {})),
                          timeout=timeout)


def link_of(program, path):
    r = run(program, "--link-of", path)
    if r.returncode != 0:
        sys.exit(f"--link-of {path} failed: {r.stderr}")
    return r.stdout.strip()


def pack(payload, version=1):
    raw = bytes([version]) + zlib.compress(payload, 9)
    return base64.urlsafe_b64encode(raw).decode().rstrip("=")


def levels(assets):
    names = [n for n in os.listdir(os.path.join(assets, "Level")) if re.fullmatch(r"Level_\d+\.json", n)]
    return sorted(int(n[6:-5]) for n in names)


def board(program, work, *args):
    dump = os.path.join(work, "dump.json")
    r = run(program, "--headless", "--frames", "3", "--save", os.path.join(work, "store.db"), "--dump", dump, *args)
    if r.returncode != 0:
        sys.exit(f"{args[:2]} exited {r.returncode}: {r.stdout}{r.stderr}")
    with open(dump) as f:
        b = json.load(f)["board"]
    if b is None:
        sys.exit(f"{' '.join(args[:2])}: no board after 3 frames\n{r.stdout}{r.stderr}")
    return sorted((x["row"], x["col"], x["key"], x["category"]) for x in b["bubbles"])


def round_trip(program, assets, work):
    os.makedirs(work, exist_ok=True)
    for n in levels(assets):
        link = link_of(program, os.path.join(assets, "Level", f"Level_{n}.json"))
        played = board(program, work, "--play-link", link)
        direct = board(program, work, "--level", str(n))
        if played != direct:
            sys.exit(f"level {n}: the linked level builds another board than --level {n}")
    print(f"{len(levels(assets))} levels: the linked board is the level's own")


def bad_links(program, assets):
    good = link_of(program, os.path.join(assets, "Level", "Level_12.json"))
    with open(os.path.join(assets, "Level", "Level_12.json"), "rb") as f:
        level = json.load(f)
    # Level 12 with a column of bubbles down to the grid's last row, where shots are lost.
    column = [{"key": "red", "x": r, "y": 0, "F": "N", "C": 0, "I": 0} for r in range(200)]
    last_row = dict(level, bubble=[b for b in level["bubble"] if b["y"] != 0] + column)
    middle = len(good) // 2
    flipped = good[:middle] + ("B" if good[middle] != "B" else "C") + good[middle + 1:]
    nested = b"[" * 100000 + b"]" * 100000
    return {
        "empty": ("", "holds no level"),
        "garbage": ("this is not a link!", "damaged"),
        "truncated": (good[: len(good) // 2], "damaged"),
        "one_character_changed": (flipped, "damaged"),
        "too_long": ("A" * 40000, "too long"),
        "inflates_too_large": (pack(b" " * (4 << 20)), "too large"),
        "future_version": (pack(b"{}", version=9), "newer version of the game"),
        "not_a_level_file": (pack(b"hello, level"), "not a level file"),
        "nested_too_deep": (pack(nested), "not a level file"),
        "breaks_a_rule": (pack(json.dumps(last_row).encode()), "last row"),
        "page_address_cut": ("https://example.org/index.html#level=", "holds no level"),
    }


def bad(kind, program, assets, work):
    os.makedirs(work, exist_ok=True)
    text, words = bad_links(program, assets)[kind]
    store = os.path.join(work, "store.db")
    for f in (store, os.path.join(work, "guests.db")):
        if os.path.exists(f):
            os.remove(f)
    r = run(program, "--headless", "--frames", "420", "--save", store, "--play-link", text)
    out = r.stdout + r.stderr
    if r.returncode != 0:
        sys.exit(f"{kind}: exit {r.returncode}\n{out}")
    shown = re.search(r"^bubblejars: welcome page: (.*)$", out, re.M)
    if not shown or words not in shown.group(1):
        sys.exit(f"{kind}: no welcome page with a message that says \"{words}\"\n{out}")
    if "guest: playing" in out or os.path.exists(os.path.join(work, "guests.db")):
        sys.exit(f"{kind}: a refused link was played\n{out}")
    print(f"{kind}: {shown.group(1)}")


def store_bytes(store):
    """The store's files (SQLite's main file, its write-ahead log and the log's index)."""
    folder, name = os.path.split(store)
    parts = []
    for n in sorted(os.listdir(folder)):
        if n.startswith(name):
            with open(os.path.join(folder, n), "rb") as f:
                parts.append((n, f.read()))
    return parts


def guest(program, assets, work):
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, "store.db")
    for f in (store, os.path.join(work, "guests.db")):
        if os.path.exists(f):
            os.remove(f)
    # The player's own store: through the welcome page once, then level 1 won.
    for args in (["--frames", "420"], ["--autoplay", "--level", "1"]):
        r = run(program, "--headless", "--save", store, *args)
        if r.returncode != 0:
            sys.exit(f"{args}: exit {r.returncode}")
    before = store_bytes(store)
    link = link_of(program, os.path.join(assets, "Level", "Level_12.json"))
    bests = []
    for attempt in range(2):
        r = run(program, "--headless", "--autoplay", "--save", store, "--play-link", link, "--seed", str(attempt + 1))
        out = r.stdout + r.stderr
        m = re.search(r"^guest: (won|lost), score (\d+), best (\d+)$", out, re.M)
        if r.returncode != 0 or not m:
            sys.exit(f"the guest level did not reach its result\n{out}")
        bests.append((m.group(1), int(m.group(2)), int(m.group(3))))
    if store_bytes(store) != before:
        sys.exit("the guest's play changed the player's store")
    # Back: the welcome page, on the player's own store; Play again: the level anew.
    for name, x, then in (("back", 515, "guest: back to the welcome page"), ("again", 185, "guest: play again")):
        script = os.path.join(work, name + ".script")
        with open(script, "w") as f:
            f.write(f"1150 down {x} 505\n1151 up {x} 505\n")
        dump = os.path.join(work, name + ".json")
        r = run(program, "--headless", "--autoplay", "--save", store, "--play-link", link, "--frames", "1300",
                "--script", script, "--dump", dump)
        out = r.stdout + r.stderr
        if r.returncode != 0 or then not in out or out.count("guest: won") + out.count("guest: lost") != 1:
            sys.exit(f"{name}: no \"{then}\" after one result\n{out}")
        with open(dump) as f:
            state = json.load(f)
        if name == "again" and (state["board"] is None or state["board"]["launcher"]["shotsFired"] != 0):
            sys.exit(f"Play again did not start the level anew: {state['board'] and state['board']['launcher']}")
        if name == "back" and state["board"] is not None:
            sys.exit("Back left a board running")
        if store_bytes(store) != before:
            sys.exit(f"{name}: the player's store changed")
    best = max(score for result, score, _ in bests if result == "won") if any(b[0] == "won" for b in bests) else 0
    if bests[-1][2] != best or not os.path.exists(os.path.join(work, "guests.db")):
        sys.exit(f"the guest's best is not kept: {bests}")
    print(f"guest attempts {bests}; the player's store unchanged")


def stored(store, key):
    """A value of the store as the game reads it (coins are kept in Base64)."""
    db = sqlite3.connect(store)
    try:
        row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
    finally:
        db.close()
    if row is None:
        return None
    return base64.b64decode(row[0]).decode() if key == "USER_GOLD" else row[0]


def guest_pays(program, assets, work):
    """Money the platform pays during a guest play is the player's: it waits in the player's
    store and the next run there credits it once, whether the guest play ended, was left by
    Back or was killed."""
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, "store.db")
    for n in os.listdir(work):
        os.remove(os.path.join(work, n))
    link = link_of(program, os.path.join(assets, "Level", "Level_12.json"))

    def play(*args, env=None, script=""):
        path = os.path.join(work, "pays.script")
        with open(path, "w") as f:
            f.write("30 purchase quillfern.coins1\n40 reward 5\n" + script)
        return run(program, "--headless", "--save", store, "--script", path, *args, env=env)

    def coins():
        return int(stored(store, "USER_GOLD"))

    def welcome():
        r = run(program, "--headless", "--save", store, "--frames", "300")
        if r.returncode != 0:
            sys.exit(f"the welcome page run failed: {r.stdout}{r.stderr}")

    welcome()
    start = coins()
    # Ended in the guest play.
    r = play("--play-link", link, "--frames", "120")
    if r.returncode != 0:
        sys.exit(f"the guest run failed: {r.stdout}{r.stderr}")
    owed = (stored(store, "PENDING_PACK_1"), stored(store, "PENDING_REWARD_COINS"), coins())
    if owed != ("1", "5", start):
        sys.exit(f"after the guest play the player's store holds (pack, reward, coins) {owed}, "
                 f"not ('1', '5', {start})\n{r.stdout}{r.stderr}")
    told = re.findall(r"^guest: \+(\d+) coins kept for the player's own game$", r.stdout, re.M)
    if sum(map(int, told)) != 105:
        sys.exit(f"the guest was told of {told} coins kept, not 105\n{r.stdout}")
    welcome()
    welcome()
    if coins() != start + 105 or stored(store, "PENDING_PACK_1") is not None:
        sys.exit(f"the next runs credited {coins() - start} coins, not 105 once")
    # Killed a moment after the purchase reached the player's store.
    r = play("--play-link", link, "--frames", "120", env={"BJ_STORE_KILL_AT": "pending-credit:3"})
    if r.returncode != -9 or stored(store, "PENDING_PACK_1") != "1":
        sys.exit(f"the kill after the record: exit {r.returncode}, pack {stored(store, 'PENDING_PACK_1')}")
    welcome()
    if coins() != start + 205:
        sys.exit(f"after the kill the next start credited {coins() - start - 105} coins, not 100")
    # Back to the welcome page in the same run: credited there.
    dump = os.path.join(work, "back.json")
    r = play("--autoplay", "--play-link", link, "--frames", "1300", "--dump", dump,
             script="1150 down 515 505\n1151 up 515 505\n")
    with open(dump) as f:
        shown = json.load(f)["coins"]
    if "guest: back to the welcome page" not in r.stdout or shown != start + 310 or coins() != start + 310:
        sys.exit(f"Back: the welcome page shows {shown} coins, the store {coins()}, not {start + 310}\n{r.stdout}")
    print(f"guest purchases credited to the player's store once: {start} -> {coins()} coins")


def lengths(program, assets):
    sizes = []
    for n in levels(assets):
        link = link_of(program, os.path.join(assets, "Level", f"Level_{n}.json"))
        sizes.append((n, len("index.html#level=") + len(link)))
    for n, size in sizes:
        print(n, size)
    values = sorted(s for _, s in sizes)
    print(f"levels {len(values)}, shortest {values[0]}, median {values[len(values) // 2]}, longest {values[-1]}, "
          f"within 2000: {sum(v <= 2000 for v in values)}")


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "round-trip":
        round_trip(*sys.argv[2:5])
    elif what == "bad":
        bad(*sys.argv[2:6])
    elif what == "guest":
        guest(*sys.argv[2:5])
    elif what == "guest-pays":
        guest_pays(*sys.argv[2:5])
    elif what == "kinds":
        print(" ".join(bad_links(sys.argv[2], sys.argv[3])))
    else:
        lengths(*sys.argv[2:4])
