"""The game's animation files (docs/animation-format.md), built from short descriptions.

Every movement runs at 60 frames a second. Bubble pictures are drawn at 2x, so their bones
scale them by 0.5. Movements the game waits on never loop; effects last 0.3 to 1 s and
nothing flashes faster than three times a second.
"""
import json
import math
import os

FPS = 60
HALF = 0.5  # pictures drawn at 2x

PLAIN_KINDS = ["bubble_red", "bubble_orange", "bubble_yellow", "bubble_green", "bubble_sky",
               "bubble_blue", "bubble_purple", "bubble_air", "bubble_lightning", "bubble_rock"]
BOOSTERS = ["fx_fireball", "fx_zhadan", "fx_caiqiu"]
HAIRBALLS = ["fx_maoqiu_lan", "fx_maoqiu_huang", "fx_maoqiu_hong"]
RING = "FX_Bubble/pics/fx_pop_ring.png"
SPARK = "FX_Skill/pics/fx_spark.png"
GLOW = "FX_Skill/pics/fx_glow.png"
FLASH = "FX_Skill/pics/fx_flash.png"
EMBER = "FX_Skill/pics/fx_ember.png"
SHARD_COUNT = 6
# Shell colours a burst breaks into (FX_Bubble/pics/fx_shard_*.png); the game picks one by
# the bursting armature's name (Classes/board/BoardEffects.cpp).
SHARD_COLOURS = ["red", "orange", "yellow", "green", "sky", "blue", "purple", "lightning", "rock",
                 "air", "heidong"]


# -- building blocks

def frames(seconds):
    return int(round(seconds * FPS))


def key(frame, **values):
    """A keyframe; `pos` becomes position, `op` opacity, `rot` rotation, `ease` easing."""
    k = {"frame": frame}
    for name, field in (("pos", "position"), ("scale", "scale"), ("rot", "rotation"),
                        ("op", "opacity"), ("ease", "easing")):
        if name in values:
            k[field] = values[name]
    return k


def bone(name, picture=None, scale=HALF, parent=None, pos=None, z=0, opacity=255, rotation=0,
         bone_scale=None):
    """A bone; opacity 0 means hidden at rest, shown where its keyframes play."""
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if picture:
        b["picture"] = picture
        b["pictureScale"] = scale
    if pos:
        b["position"] = pos
    if bone_scale is not None:
        b["scale"] = bone_scale
    if rotation:
        b["rotation"] = rotation
    if z:
        b["z"] = z
    if opacity < 255:
        b["opacity"] = opacity
    return b


def unhide(armature_):
    """Keyframes of bones hidden at rest show them fully unless they say otherwise.

    A keyframe that leaves out its opacity keeps the bone's rest opacity.
    """
    hidden = {b["name"] for b in armature_["bones"] if b.get("opacity") == 0}
    for m in armature_["movements"]:
        for name, keys in m["bones"].items():
            if name in hidden:
                for k in keys:
                    k.setdefault("opacity", 255)
    return armature_


def movement(name, length, bones=None, loop=False, events=None, blend=0):
    m = {"name": name, "fps": FPS, "frames": length}
    if loop:
        m["loop"] = True
    if blend:
        m["blend"] = blend
    m["bones"] = bones or {}
    if events:
        m["events"] = [{"frame": f, "name": n} for f, n in events]
    return m


def armature(name, bones, movements):
    return unhide({"name": name, "bones": bones, "movements": movements})


def still(name, bones=None):
    return movement(name, 6, bones)


# -- movements shared by many armatures

def pulse(name, seconds=2.0, amount=1.04):
    n = frames(seconds)
    return movement(name, n, {"body": [key(0, ease="sineInOut"),
                                       key(n // 2, scale=amount, ease="sineInOut"), key(n)]},
                    loop=True)


def stretch(name):
    n = frames(0.15)
    return movement(name, n, {"body": [key(0, ease="sineOut"), key(n, scale=[0.95, 1.06])]})


def pop_in(name, seconds=0.2, overshoot=1.08, body="body"):
    n = frames(seconds)
    return movement(name, n, {body: [key(0, scale=0, op=0, ease="sineOut"),
                                     key(round(n * 0.7), scale=overshoot, ease="sineInOut"),
                                     key(n)]})


def burst(name, seconds=0.25, event="burst", ring=True, body="body", extra=None):
    """Scale to 1.3 and fade out with a widening ring, one frame event in the middle."""
    n = frames(seconds)
    bones = {body: [key(0, ease="sineOut"), key(n, scale=1.3, op=0)]}
    if ring:
        bones["ring"] = [key(0, scale=0.9, op=240, ease="sineOut"), key(n, scale=1.75, op=0)]
    bones.update(extra or {})
    return movement(name, n, bones, events=[(n / 2, event)])


def shard_bones(colour, count=SHARD_COUNT, z=2):
    """Pieces of the shell, hidden at rest in the middle, each turned its own way."""
    pic = f"FX_Bubble/pics/fx_shard_{colour}.png"
    return [bone(f"shard{i}", pic, scale=0.65, z=z, opacity=0, rotation=(i * 360 // count + 180) % 360)
            for i in range(count)]


def shard_flights(count, n):
    """Shards burst outwards fast, slow down, spin a little, drop and fade."""
    out = {}
    for i in range(count):
        a = math.radians(90 + i * 360 / count + (11 if i % 2 else -7))
        d = 62 if i % 2 else 72
        x, y = d * math.cos(a), d * math.sin(a)
        spin = 70 if i % 2 else -55
        out[f"shard{i}"] = [key(0, pos=[round(x * 0.3), round(y * 0.3)], scale=0.9, op=255,
                                ease="sineOut"),
                            key(round(n * 0.45), pos=[round(x * 0.8), round(y * 0.8)],
                                rot=spin * 0.5, scale=0.8, op=240, ease="sineIn"),
                            key(n, pos=[round(x), round(y) - 18], rot=spin, scale=0.5, op=0)]
    return out


def shards(colour):
    """Pieces of a burst shell: placed by the game where a bubble bursts, removed at the end."""
    a = f"fx_pop_{colour}"
    n = frames(0.36)
    return armature(a, shard_bones(colour), [movement(f"{a}_play", n, shard_flights(SHARD_COUNT, n))])


def goal_fly(name, spin=10):
    n = frames(1.0)
    return movement(name, n, {"body": [key(0, rot=-spin, ease="sineInOut"),
                                       key(n // 2, rot=spin, ease="sineInOut"),
                                       key(n, rot=-spin)]}, loop=True)


def goal_collect(name):
    """Arrival at the counter: a swell and a fade, then the event that removes the item."""
    n = frames(0.4)
    return movement(name, n, {"body": [key(0, ease="sineOut"), key(round(n * 0.4), scale=1.35),
                                       key(n, scale=0.6, op=0)]},
                    events=[(n, "end")])


def bubble_bones(picture, ring=True):
    bones = [bone("body", picture)]
    if ring:
        bones.append(bone("ring", RING, z=1, opacity=0))
    return bones


def bubble_movements(a):
    return [still(f"{a}_Static"), pulse(f"{a}_Round"), stretch(f"{a}_Moving"),
            pop_in(f"{a}_Add"), burst(f"{a}_Remove")]


# -- the armatures

def plain_bubble(a):
    return armature(a, bubble_bones(f"FX_Bubble/pics/{a}.png"), bubble_movements(a))


def cat():
    a = "fx_cat"
    return armature(a, bubble_bones(f"FX_Bubble/pics/{a}.png"),
                    bubble_movements(a) + [goal_fly("fx_cat_fly"), goal_collect("fx_cat_collect")])


def shake(length, root="root"):
    """Keyframes of a short shake of `root` that settles at rest."""
    steps = [(0, 0, 0), (0.12, -4, -6), (0.28, 4, 5), (0.44, -3, -4), (0.6, 2, 3),
             (0.78, -1, -1), (1.0, 0, 0)]
    return {root: [key(round(t * length), pos=[dx, 0], rot=r, ease="sineInOut")
                   for t, dx, r in steps]}


def crossfade(length, out_bone, in_bone, hidden=()):
    """`out_bone` gives way to `in_bone` over the second half; `hidden` stay hidden."""
    half = length // 2
    bones = {out_bone: [key(half), key(length, op=0)],
             in_bone: [key(half, op=0), key(length)]}
    for b in hidden:
        bones[b] = [key(0, op=0)]
    return bones


def black_hole():
    a = "heidong"
    pics = "FX_Bubble/pics/"
    bones = [bone("root"),
             bone("body", pics + "heidong.png", parent="root"),
             bone("crack1", pics + "heidong_1.png", parent="root", z=1, opacity=0),
             bone("crack2", pics + "heidong_2.png", parent="root", z=2, opacity=0),
             bone("ring", RING, parent="root", z=3, opacity=0)]
    hit = frames(0.4)
    stage1 = {"body": [key(0, op=0)], "crack1": [key(0)]}
    stage2 = {"body": [key(0, op=0)], "crack2": [key(0)]}
    hit1 = shake(hit)
    hit1.update(crossfade(hit, "body", "crack1"))
    hit2 = shake(hit)
    hit2.update(crossfade(hit, "crack1", "crack2", hidden=("body",)))
    n = frames(2.0)
    round_ = movement(f"{a}_Round", n, {"root": [key(0, ease="sineInOut"),
                                                 key(n // 2, scale=1.04, ease="sineInOut"),
                                                 key(n)]}, loop=True)
    moving = movement(f"{a}_Moving", frames(0.15),
                      {"root": [key(0, ease="sineOut"), key(frames(0.15), scale=[0.95, 1.06])]})
    # The last hit leaves the most cracked picture, so the burst shows that one.
    remove = burst(f"{a}_Remove", body="root",
                   extra={"body": [key(0, op=0)], "crack2": [key(0)]})
    return armature(a, bones, [
        still(f"{a}_Static"), round_, moving, pop_in(f"{a}_Add", body="root"), remove,
        movement(f"{a}_Hit", hit, hit1), movement(f"{a}_Hit01", hit, hit2),
        still(f"{a}_Static01", stage1), still(f"{a}_Static02", stage2)])


def gem(number):
    a = f"gem_{number}"
    return armature(a, bubble_bones(f"FX_Bubble/pics/{a}.png"),
                    [still(f"{a}_Static"), burst(f"{a}_Remove", seconds=0.3)])


def gem_goal_item():
    # The goal item of the gem goal is named by the kind's armature pattern itself.
    return armature("gem_%d", [bone("body", "UI/UI/goal/goal_gem.png", scale=1)], [
        still("gem_Static"), burst("gem_Remove", ring=False),
        goal_fly("gem_fly"), goal_collect("gem_collect")])


def cloud():
    a = "fx_yunduo"
    n = frames(0.35)
    remove = movement(f"{a}_Remove", n, {"body": [key(0, ease="sineOut"),
                                                  key(n, pos=[0, 24], scale=1.25, op=0)]})
    return armature(a, [bone("body", "FX_Bubble/pics/fx_yunduo.png")], [still(f"{a}_Static"), remove])


def star_tile():
    a = "fx_star"
    n = frames(0.4)
    hit = movement(f"{a}_Hit", n, {"body": [key(0, ease="sineOut"),
                                            key(round(n * 0.4), scale=1.25, rot=-12,
                                                ease="sineInOut"),
                                            key(n)]})
    return armature(a, [bone("body", "FX_Bubble/pics/fx_star.png", scale=0.7)], [
        still(f"{a}_Static"), hit, goal_fly(f"{a}_fly", spin=15), goal_collect(f"{a}_collect")])


def booster(a):
    bones = [bone("body", f"FX_Skill/pics/{a}.png"),
             bone("flash", "FX_Skill/pics/fx_flash.png", z=1, opacity=0)]
    n = frames(1.2)
    if a == "fx_caiqiu":
        spin = frames(4.0)
        round_ = movement(f"{a}_Round", spin, {"body": [key(0), key(spin, rot=360)]}, loop=True)
    elif a == "fx_fireball":
        round_ = movement(f"{a}_Round", n, {"body": [
            key(0, ease="sineInOut"), key(n // 2, scale=[1.05, 0.97], rot=4, ease="sineInOut"),
            key(n)]}, loop=True)
    else:
        round_ = pulse(f"{a}_Round", 1.2, 1.05)
    r = frames(0.4)
    out = {"body": [key(0, ease="sineOut"), key(r, scale=1.3, op=0)],
           "flash": [key(0, scale=0.6, op=0, ease="sineOut"), key(round(r * 0.35), scale=1.3),
                     key(r, scale=1.8, op=0)]}
    if a == "fx_zhadan":
        # The bomb: a white-hot flash, a shock ring and sparks thrown well past its neighbours.
        spark_bones, flights = sparks(8, 190, z=3)
        bones += [bone("ring", RING, z=2, opacity=0),
                  bone("core", FLASH, scale=0.9, z=4, opacity=0)] + spark_bones
        out["flash"] = [key(0, scale=0.8, op=0, ease="sineOut"), key(round(r * 0.25), scale=2.6),
                        key(r, scale=3.4, op=0)]
        out["core"] = [key(0, scale=0.4, op=255, ease="sineOut"), key(round(r * 0.2), scale=1.3),
                       key(round(r * 0.5), scale=1.0, op=0)]
        out["ring"] = [key(0, scale=0.6, op=255, ease="sineOut"), key(r, scale=4.2, op=0)]
        out.update(fly_out(flights, 0, r))
    elif a == "fx_fireball":
        spark_bones, flights = sparks(6, 120, z=3, prefix="ember", picture=EMBER)
        bones += spark_bones
        out.update(fly_out(flights, 0, r, rise=40))
    remove = movement(f"{a}_Remove", r, out)
    return armature(a, bones, [still(f"{a}_Static"), round_, stretch(f"{a}_Moving"), remove])


def hairball(a):
    n = frames(0.3)
    hit = movement(f"{a}_Hit", n, {"body": [
        key(0, ease="sineOut"), key(round(n * 0.3), scale=[1.3, 0.72], ease="sineInOut"),
        key(round(n * 0.65), scale=[0.88, 1.12], ease="sineInOut"), key(n)]})
    remove = movement(f"{a}_Remove", n, {"body": [key(0, ease="sineOut"),
                                                  key(n, scale=1.4, op=0)]})
    moves = [pop_in(f"{a}_Add", 0.3, 1.2), hit, still(f"{a}_Static"), remove]
    if a == "fx_maoqiu_hong":
        j = frames(0.45)
        moves.append(movement(f"{a}_Add02", j, {"body": [
            key(0, scale=0, op=0, ease="sineOut"), key(round(j * 0.6), scale=1.35, rot=300),
            key(j, rot=360)]}))
    return armature(a, [bone("body", f"FX_Maoqiu/pics/{a}.png")], moves)


def sparks(count, radius, parent=None, z=2, prefix="spark", picture=SPARK):
    """Bones of sparks spread round a centre, hidden at rest, and where each flies to."""
    bones, flights = [], []
    for i in range(count):
        a = math.radians(90 + i * 360 / count)
        bones.append(bone(f"{prefix}{i}", picture, scale=1, parent=parent, z=z, opacity=0))
        flights.append((f"{prefix}{i}", [round(radius * math.cos(a)), round(radius * math.sin(a))]))
    return bones, flights


def fly_out(flights, start, end, rise=0):
    out = {}
    for name, (x, y) in flights:
        out[name] = [key(start, scale=0.4, op=0, ease="sineOut"),
                     key(start + (end - start) // 3, pos=[x // 2, y // 2 + rise // 2], scale=1),
                     key(end, pos=[x, y + rise], scale=0.5, op=0)]
    return out


def tube():
    a = "fx_tube"
    spark_bones, flights = sparks(3, 40)
    bones = [bone("glow", GLOW, scale=0.6, opacity=0)] + spark_bones
    n = frames(0.6)
    emit = {"glow": [key(0, scale=0.5, op=0, ease="sineOut"), key(n // 3, scale=1, op=220),
                     key(n, scale=1.2, op=0)]}
    emit.update(fly_out(flights, 0, n, rise=60))
    return armature(a, bones, [movement(f"{a}_emit", n, emit)])


def lightning_end():
    a = "fx_shandianEnd"
    bones = [bone("bolt", "FX_Skill/pics/fx_bolt.png", scale=1, opacity=0),
             bone("glow", GLOW, scale=1, z=-1, opacity=0)]
    n = frames(0.5)
    flash = {"bolt": [key(0, scale=[0.6, 0.2], pos=[0, 120], op=0, ease="sineOut"),
                      key(n // 4, scale=1, pos=[0, 0], op=255), key(n // 2, op=255),
                      key(n, scale=[1.3, 1], op=0)],
             "glow": [key(0, scale=0.4, op=0, ease="sineOut"), key(n // 3, scale=1.2, op=200),
                      key(n, scale=1.6, op=0)]}
    return armature(a, bones, [movement(f"{a}_Add", n, flash)])


def lightning_row():
    """A bolt along a lightning bubble's row: it strikes from the middle out and flickers once."""
    a = "fx_shandianRow"
    bones = [bone("glow", GLOW, scale=1, bone_scale=[3.8, 0.55], z=-1, opacity=0),
             bone("bolt", "FX_Skill/pics/fx_bolt_row.png", scale=1, opacity=0)]
    n = frames(0.45)
    strike = {"bolt": [key(0, scale=[0.1, 0.8], op=120, ease="sineOut"),
                       key(round(n * 0.2), scale=1, op=255),
                       key(round(n * 0.45), scale=[1, 0.75], op=170, ease="sineInOut"),
                       key(round(n * 0.65), scale=[1, 1.1], op=255, ease="sineIn"),
                       key(n, scale=[1.04, 0.3], op=0)],
              "glow": [key(0, scale=0.4, op=0, ease="sineOut"), key(round(n * 0.25), op=210),
                       key(n, scale=[1.1, 1.3], op=0)]}
    return armature(a, bones, [movement(f"{a}_Add", n, strike)])


def glow_end():
    a = "fx_glowEnd"
    n = frames(1.2)
    run = movement(f"{a}_run", n, {"glow": [key(0, scale=1, op=170, ease="sineInOut"),
                                            key(n // 2, scale=1.15, op=255, ease="sineInOut"),
                                            key(n, scale=1, op=170)]}, loop=True, blend=12)
    return armature(a, [bone("glow", GLOW, scale=1, opacity=0)], [run])


def light_ball():
    a = "lightball"
    n = frames(0.4)
    play = movement(a, n, {"ball": [key(0, scale=0.3, op=0, ease="sineOut"),
                                    key(n // 3, scale=1.0, op=255), key(n, scale=1.3, op=0)]})
    return armature(a, [bone("ball", "oldEffect/pics/lightball.png", scale=1, opacity=0)], [play])


def coin():
    a = "fx_coin"
    offsets = [-44, 0, 44]
    bones = [bone(f"coin{i}", "UI/UI/common/coin.png", scale=0.8, pos=[x, -90], opacity=0)
             for i, x in enumerate(offsets)]
    n = frames(0.8)
    add = {}
    for i in range(len(offsets)):
        d = i * 6
        add[f"coin{i}"] = [key(d, scale=0, op=0, ease="sineOut"), key(d + 12, scale=1.15, op=255),
                           key(d + 24, scale=1, op=255, ease="sineIn"),
                           key(n - 12 + d // 2, pos=[0, 70], scale=0.7, op=0)]
    return armature(a, bones, [movement(f"{a}_add", n, add)])


def goal_star():
    a = "fx_GoalStar"
    bones = [bone("glow", GLOW, scale=0.5, opacity=0),
             bone("body", "UI/UI/common/star_on.png", scale=0.6, z=1)]
    add = frames(0.6)
    fly = frames(1.0)
    get = frames(0.5)
    return armature(a, bones, [
        movement("fx_goalStar_add", add, {
            "body": [key(0, scale=0, op=0, ease="sineOut"), key(frames(0.25), scale=1.2),
                     key(frames(0.4))],
            "glow": [key(0, op=0), key(frames(0.25), op=200), key(add, op=120)]},
            events=[(frames(0.5), "to_fly")]),
        movement("fx_goalStar_fly", fly, {
            "body": [key(0), key(fly, rot=360)],
            "glow": [key(0, op=120, ease="sineInOut"), key(fly // 2, scale=1.2, op=200,
                                                           ease="sineInOut"),
                     key(fly, op=120)]}, loop=True),
        movement("fx_goalStar_get", get, {
            "body": [key(0, ease="sineOut"), key(frames(0.15), scale=1.4), key(get)],
            "glow": [key(0, scale=1, op=230, ease="sineOut"), key(get, scale=2.2, op=0)]})])


def win_star():
    a = "win_star"
    bones = [bone("rays", "oldEffect/pics/win_star_rays.png", scale=1, opacity=0),
             bone("star", "UI/UI/common/star_on.png", scale=1, z=1)]
    n = frames(0.8)
    light = {"star": [key(0, scale=0, op=0, ease="sineOut"), key(frames(0.25), scale=1.3),
                      key(frames(0.45))],
             "rays": [key(0, scale=0.4, op=0, ease="sineOut"), key(frames(0.3), scale=1, op=230),
                      key(n, scale=1.3, rot=45, op=0)]}
    return armature(a, bones, [movement("star_Light", n, light)])


def tutorial_finger():
    a = "tutorialFinger"
    # The finger hangs from its tip, so the ring pulses right under the tip.
    bones = [bone("ring", RING, z=0, opacity=0),
             bone("finger", "UI/UI/Guid/tutorialFinger/finger.png", scale=1, z=1)]
    bones[1]["pivot"] = [0.5, 0.95]
    n = frames(1.2)
    tap = {"finger": [key(0, pos=[16, -24], ease="sineInOut"), key(frames(0.35), pos=[0, 0]),
                      key(frames(0.5), pos=[0, 0], scale=0.92, ease="sineInOut"),
                      key(frames(0.65), pos=[0, 0], ease="sineInOut"), key(n, pos=[16, -24])],
           "ring": [key(frames(0.4), scale=0.3, op=0, ease="sineOut"),
                    key(frames(0.5), scale=0.5, op=230), key(frames(0.95), scale=1.0, op=0)]}
    return armature(a, bones, [movement("add", n, tap, loop=True)])


def gift():
    a = "fx_libaohe1"
    spark_bones, flights = sparks(6, 110, z=2)
    bones = [bone("glow", GLOW, scale=1, z=-1, opacity=0),
             bone("box", "FX_Bubble/pics/fx_libaohe1.png", scale=1)] + spark_bones
    idle = frames(1.6)
    lizi = frames(0.8)
    shuaxin = frames(0.6)
    burst_ = {"box": [key(0, op=0)],
              "glow": [key(0, scale=0.5, op=0, ease="sineOut"), key(frames(0.2), scale=1.3, op=230),
                       key(lizi, scale=1.8, op=0)]}
    burst_.update(fly_out(flights, 0, lizi))
    twinkle = {"box": [key(0, op=0)],
               "glow": [key(0, scale=0.2, op=0, ease="sineOut"), key(frames(0.2), scale=0.5, op=220),
                        key(shuaxin, scale=0.7, op=0)]}
    small = [(name, [x // 4, y // 4]) for name, (x, y) in flights[:4]]
    twinkle.update(fly_out(small, 0, shuaxin))
    return armature(a, bones, [
        movement(f"{a}_Static", idle, {"box": [key(0, rot=-3, ease="sineInOut"),
                                               key(idle // 2, rot=3, ease="sineInOut"),
                                               key(idle, rot=-3)]}, loop=True),
        movement(f"{a}_Lizi", lizi, burst_), movement(f"{a}_Shuaxin", shuaxin, twinkle)])


# -- combo displays: every one is made at the start of a level, so rest poses are hidden

def combo_number(a, size, glow):
    bones = [bone("glow", glow, scale=size * 0.9, z=-1, opacity=0) if glow else None,
             bone("word", "FX_Skill/pics/fx_combo_word.png", scale=size * 0.8, pos=[0, 44 * size],
                  opacity=0),
             # The game turns its number label by 90 degrees; the bone turns it back.
             bone("number", pos=[0, -14 * size], bone_scale=size, rotation=-90, z=1, opacity=0)]
    bones = [b for b in bones if b]
    n = frames(0.9)
    show = {"word": [key(0, pos=[-60, 0], op=0, ease="sineOut"), key(frames(0.15), pos=[0, 0]),
                     key(frames(0.6), op=255, ease="sineIn"), key(n, pos=[0, 30], op=0)],
            "number": [key(0, scale=0, op=0, ease="sineOut"), key(frames(0.15), scale=1.35),
                       key(frames(0.25), ease="sineInOut"), key(frames(0.6), ease="sineIn"),
                       key(n, pos=[30, 0], op=0)]}
    if glow:
        show["glow"] = [key(0, scale=0.5, op=0, ease="sineOut"), key(frames(0.2), scale=1.1, op=200),
                        key(n, scale=1.4, op=0)]
    return armature(a, bones, [still(f"{a}_add"), movement(f"{a}_show", n, show)])


def combo_pop():
    a = "fx_comboFX_pop"
    spark_bones, flights = sparks(8, 220)
    bones = [bone("ring", RING, scale=2, opacity=0),
             bone("flash", "FX_Skill/pics/fx_flash.png", scale=2, z=1, opacity=0)] + spark_bones
    n = frames(0.7)
    play = {"ring": [key(0, scale=0.3, op=0, ease="sineOut"), key(frames(0.15), scale=0.8, op=230),
                     key(n, scale=2.2, op=0)],
            "flash": [key(0, scale=0.4, op=0, ease="sineOut"), key(frames(0.15), scale=1, op=200),
                      key(frames(0.5), scale=1.3, op=0)]}
    play.update(fly_out(flights, 0, n))
    return armature(a, bones, [still(f"{a}_add"), movement(f"{a}_play", n, play)])


def combo_glow(a, picture, seconds):
    bones = [bone("glow", picture, scale=1.6, bone_scale=[1.6, 0.8], opacity=0)]
    n = frames(seconds)
    play = movement(f"{a}_play", n, {"glow": [key(0, op=150, ease="sineInOut"),
                                              key(n // 2, scale=1.12, op=255, ease="sineInOut"),
                                              key(n, op=150)]}, loop=True, blend=15)
    return armature(a, bones, [still(f"{a}_add"), play])


def combo():
    return [combo_number("fx_combo_num1", 0.8, None),
            combo_number("fx_combo_num2", 1.0, GLOW),
            combo_number("fx_combo_num3", 1.25, "FX_Skill/pics/fx_glow_violet.png"),
            combo_pop(),
            combo_glow("fx_comboFX_glow1", GLOW, 1.2),
            combo_glow("fx_comboFX_glow2", "FX_Skill/pics/fx_glow_violet.png", 0.9)]


# -- files

def files():
    """(asset path, armatures) of every animation file."""
    out = []
    for a in PLAIN_KINDS:
        out.append((f"FX_Bubble/{a}/{a}.ExportJson", [plain_bubble(a)]))
    out.append(("FX_Bubble/heidong/heidong.ExportJson", [black_hole()]))
    out.append(("FX_Bubble/gem/gem.ExportJson", [gem(n) for n in range(1, 8)] + [gem_goal_item()]))
    out.append(("FX_Bubble/fx_cat/fx_cat.ExportJson", [cat()]))
    out.append(("FX_Bubble/fx_yunduo/fx_yunduo.ExportJson", [cloud()]))
    out.append(("FX_Bubble/fx_star/fx_star.ExportJson", [star_tile()]))
    out.append(("FX_Bubble/fx_pop/fx_pop.ExportJson", [shards(c) for c in SHARD_COLOURS]))
    out.append(("FX_Bubble/fx_libaohe1/fx_libaohe1.ExportJson", [gift()]))
    for a in BOOSTERS:
        out.append((f"FX_Skill/{a}/{a}.ExportJson", [booster(a)]))
    for a in HAIRBALLS:
        out.append((f"FX_Maoqiu/{a}/{a}.ExportJson", [hairball(a)]))
    out.append(("FX_Skill/fx_tube/fx_tube.ExportJson", [tube()]))
    out.append(("FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson",
                [lightning_end(), lightning_row()]))
    out.append(("FX_Skill/fx_glowEnd/fx_glowEnd.ExportJson", [glow_end()]))
    out.append(("FX_Skill/fx_GoalStar/fx_GoalStar.ExportJson", [goal_star()]))
    out.append(("FX_Skill/fx_combo/fx_combo.ExportJson", combo()))
    out.append(("oldEffect/lightball/lightball.ExportJson", [light_ball()]))
    out.append(("oldEffect/fx_coin/fx_coin.ExportJson", [coin()]))
    out.append(("oldEffect/win_star/win_star.ExportJson", [win_star()]))
    out.append(("UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson", [tutorial_finger()]))
    return out


def text_of(armatures):
    return json.dumps({"armatures": armatures}, indent=1, ensure_ascii=True) + "\n"


def build(out_dir):
    """Write every animation file under out_dir; return their relative paths."""
    written = []
    for rel, armatures in files():
        path = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text_of(armatures))
        written.append(rel)
    return written
