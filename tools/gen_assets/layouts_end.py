"""Layouts of the revive dialog and the two result dialogs (docs/layout-format.md).
Widget names are the ones the game looks up; the game gives the buttons their tags.

The panels "win_panel" and "lose_panel" are holders without a size, so their children sit
around the panel's centre: the game places the star effects from the star anchors' offsets
and the panel's own place."""
import layout_files

COMMON = "UI/UI/common/"
INK = [70, 40, 30]
WHITE = [255, 255, 255]
TITLE_FONT = "DejaVuSans-Bold"
BUBBLES = "FX_Bubble/pics/"
COVER_Y = -400
COVER_H = 2080


def modal_root(name, children):
    # Touch-enabled all over, and taller than any visible area: taps beside the buttons
    # reach nothing below, also after the game moves the layout.
    cover = dict(kind="Panel", name=name + "_cover", position=[0, COVER_Y], size=[720, COVER_H],
                 touchEnabled=True)
    return dict(kind="Panel", name=name, size=[720, 1280], touchEnabled=True, children=[cover] + children)


def holder(name, pos, children, kind="Widget"):
    return dict(kind=kind, name=name, position=pos, children=list(children))


def image(name, texture, pos, **extra):
    return dict(kind="ImageView", name=name, texture=texture, position=pos, **extra)


def text(name, words, pos, size, color=INK, font=TITLE_FONT, **extra):
    return dict(kind="Text", name=name, text=words, font=font, fontSize=size, color=color,
                position=pos, **extra)


def score_atlas(pos):
    return dict(kind="TextAtlas", name="AtlasLabel_score", text="0", charMap="UI/UI/font/font_score.png",
                itemWidth=28, itemHeight=36, startChar="0", position=pos)


def green_button(name, pos, title, size=(240, 90), font_size=34, children=(), role="green", **extra):
    """A button coloured by its role: green goes on, orange buys, blue plays a video."""
    b = dict(kind="Button", name=name, position=pos, size=list(size), normal=COMMON + f"button_{role}.png",
             pressed=COMMON + f"button_{role}_pressed.png", disabled=COMMON + "button_disabled.png",
             **extra)
    if title:
        b["title"] = dict(text=title, font=TITLE_FONT, size=font_size, color=WHITE)
    if children:
        b["children"] = list(children)
    return b


def close_button(name, pos):
    return dict(kind="Button", name=name, position=pos, size=[80, 80], normal=COMMON + "button_close.png",
                pressed=COMMON + "button_close_pressed.png",
                children=[image(name + "_icon", COMMON + "icon_close.png", [40, 40], size=[48, 48])])


def panel_back(name):
    return image(name, COMMON + "panel.png", [0, 0], size=[600, 700])


def pop(widget, start=0.0):
    return dict(widget=widget, keys=[
        dict(time=start, scale=0.2, opacity=0, easing="sineOut"),
        dict(time=start + 0.25, scale=1.06, opacity=255, easing="sineInOut"),
        dict(time=start + 0.35, scale=1.0)])


def shrink(widget):
    return dict(widget=widget, keys=[
        dict(time=0, scale=1.0, opacity=255, easing="sineIn"),
        dict(time=0.25, scale=0.2, opacity=0)])


# -- victory

STAR_PLACES = [(-150, 0, 0.9), (0, 30, 1.15), (150, 0, 0.9)]


def star_row():
    stars = []
    for k, (x, y, scale) in enumerate(STAR_PLACES, start=1):
        stars.append(image(f"win_{k}star_2", COMMON + "star_off.png", [x, y], scale=scale))
        stars.append(image(f"win_{k}star", COMMON + "star_on.png", [x, y], scale=scale, visible=False))
    return holder("Panel_star", [0, 160], stars, kind="Panel")


# -- the celebration: an action of its own ("celebrate") that the game plays beside "Add" and
# "star" on a win. Its pieces rest hidden, so a dialog that never plays it shows none of them.

CONFETTI = ["red", "gold", "green", "sky", "pink", "white"]
CONFETTI_COUNT = 28
COIN_COUNT = 7
COINS_FROM = 1.35  # after the third star's effect has started (1.2 s)
SCORE_AT = (0, 5)


def spread(i, offset):
    """An even spread in [0, 1) without randomness: steps of the golden ratio."""
    v = offset + 0.618034 * i
    return v - int(v)


def confetti_pieces():
    pieces, tracks = [], []
    for i in range(CONFETTI_COUNT):
        name = f"win_confetti{i}"
        x0 = round(-330 + 660 * spread(i, 0.11))
        y0 = round(430 + 260 * spread(i, 0.57))
        start = round(0.1 + 0.8 * spread(i, 0.33), 2)
        fall = round(1.7 + 0.9 * spread(i, 0.79), 2)
        sway = round(20 + 35 * spread(i, 0.21)) * (1 if i % 2 else -1)
        spin = round(240 + 420 * spread(i, 0.47)) * (1 if i % 3 else -1)
        y1 = y0 - 1150
        pieces.append(image(name, COMMON + f"confetti_{CONFETTI[i % len(CONFETTI)]}.png", [x0, y0],
                            opacity=0, scale=round(0.8 + 0.5 * spread(i, 0.9), 2), z=50))
        keys = [dict(time=0, opacity=0, easing="step"),
                dict(time=start, position=[x0, y0], rotation=0, opacity=255, easing="sineInOut")]
        for k in (1, 2, 3):
            t = start + fall * k / 4
            keys.append(dict(time=round(t, 3), position=[x0 + sway * (1 if k % 2 else -1),
                                                         round(y0 + (y1 - y0) * k / 4)],
                             rotation=round(spin * k / 4), easing="sineInOut"))
        keys.append(dict(time=round(start + fall * 0.85, 3), opacity=255))
        keys.append(dict(time=round(start + fall, 3), position=[x0, y1], rotation=spin, opacity=0))
        tracks.append(dict(widget=name, keys=keys))
    return pieces, tracks


def flying_coins():
    coins, tracks, arrivals = [], [], []
    for i in range(COIN_COUNT):
        name = f"win_coin{i}"
        x0 = round(-230 + 460 * i / (COIN_COUNT - 1))
        y0 = 175 + (25 if i % 2 else -5)
        t0 = round(COINS_FROM + 0.09 * i, 2)
        t1 = round(t0 + 0.45, 2)
        arrivals.append(t1)
        coins.append(image(name, COMMON + "coin.png", [x0, y0], opacity=0, scale=0.7, z=40))
        tracks.append(dict(widget=name, keys=[
            dict(time=0, opacity=0, easing="step"),
            dict(time=t0, position=[x0, y0], scale=0.3, opacity=255, easing="sineOut"),
            dict(time=round(t0 + 0.12, 2), position=[round(x0 * 0.8), y0 + 40], scale=0.75,
                 easing="sineIn"),
            dict(time=round(t1 - 0.05, 2), opacity=255),
            dict(time=t1, position=list(SCORE_AT), scale=0.35, opacity=0)]))
    # The score swells a little as each coin lands in it.
    pulse = [dict(time=0, scale=1.0)]
    for t in arrivals:
        pulse += [dict(time=t, scale=1.0, easing="sineOut"), dict(time=round(t + 0.06, 2), scale=1.18,
                                                                   easing="sineIn")]
    pulse.append(dict(time=round(arrivals[-1] + 0.2, 2), scale=1.0))
    tracks.append(dict(widget="AtlasLabel_score", keys=pulse))
    return coins, tracks


def ribbon_track():
    return dict(widget="win_ribbon", keys=[
        dict(time=0, scale=0.4, opacity=0, easing="sineOut"),
        dict(time=0.3, scale=1.08, opacity=255, easing="sineInOut"),
        dict(time=0.42, scale=1.0)])


def victory_layout():
    buttons = holder("Panel_btn_continue", [0, -150], [
        green_button("btn_continue", [0, 0], "Next level", size=(300, 100), font_size=38),
        green_button("btn_menu", [-120, -115], "Map", size=(200, 80), font_size=30),
        green_button("btn_restart", [120, -115], "Replay", size=(200, 80), font_size=30),
    ], kind="Panel")
    confetti, confetti_tracks = confetti_pieces()
    coins, coin_tracks = flying_coins()
    panel = holder("win_panel", [360, 680], [
        panel_back("win_back"),
        image("win_ribbon", COMMON + "ribbon.png", [0, 292]),
        text("win_title", "Level complete!", [0, 290], 40, WHITE),
        star_row(),
        text("win_score_word", "Score", [0, 50], 30, font="DejaVuSans"),
        score_atlas(list(SCORE_AT)),
        buttons,
        *coins,
        *confetti,
    ])
    actions = [
        dict(name="Add", tracks=[pop("win_panel")]),
        # The stars' row grows in after the panel; the lit stars come with the effects.
        dict(name="star", tracks=[dict(widget="Panel_star", keys=[
            dict(time=0, scale=0.0, easing="step"), dict(time=0.2, scale=0.6, easing="sineOut"),
            dict(time=0.45, scale=1.1, easing="sineInOut"), dict(time=0.55, scale=1.0)])]),
        dict(name="on", tracks=[dict(widget="btn_continue", keys=[
            dict(time=0, scale=1.0, easing="sineInOut"), dict(time=0.2, scale=1.1, easing="sineInOut"),
            dict(time=0.4, scale=1.0)])]),
        dict(name="Remove", tracks=[shrink("win_panel")]),
        dict(name="celebrate", tracks=[ribbon_track(), *coin_tracks, *confetti_tracks]),
    ]
    return dict(root=modal_root("victory_root", [panel]), actions=actions)


# -- fail

def fail_layout():
    stars = [image(f"lose_star{k}", COMMON + "star_off.png", [x, y], scale=scale, opacity=150)
             for k, (x, y, scale) in enumerate(STAR_PLACES, start=1)]
    panel = holder("lose_panel", [360, 680], [
        panel_back("lose_back"),
        text("lose_title", "Level failed", [0, 285], 44),
        holder("lose_stars", [0, 160], stars),
        text("lose_words", "Out of shots - try again!", [0, 75], 26, font="DejaVuSans"),
        text("lose_score_word", "Score", [0, 20], 30, font="DejaVuSans"),
        score_atlas([0, -25]),
        holder("Panel_btn_restart", [0, -150], [
            green_button("btn_restart", [0, 0], "Try again", size=(300, 100), font_size=38)], kind="Panel"),
        green_button("btn_menu", [0, -265], "Map", size=(200, 80), font_size=30),
    ])
    actions = [dict(name="Add", tracks=[pop("lose_panel")]), dict(name="Remove", tracks=[shrink("lose_panel")])]
    return dict(root=modal_root("fail_root", [panel]), actions=actions)


# -- revive

def revive_layout():
    bubbles = [image(f"reborn_shot{k}", BUBBLES + "bubble_red.png", [x, 0], scale=0.55)
               for k, x in enumerate((-80, 0, 80), start=1)]
    coins = holder("reborn_coins", [0, 60], [
        image("reborn_coin", COMMON + "coin.png", [-90, 0], scale=0.8),
        dict(kind="TextAtlas", name="AtlasLabel_coins", text="0", charMap="UI/UI/font/font_ui.png",
             itemWidth=26, itemHeight=34, startChar="0", position=[0, 0]),
        dict(kind="Button", name="btn_coins", position=[100, 0], normal=COMMON + "button_round.png",
             pressed=COMMON + "button_round_pressed.png", disabled=COMMON + "button_plus_disabled.png",
             size=[60, 60],
             children=[holder("btn_add", [30, 30], [text("btn_add_plus", "+", [0, 2], 44, WHITE)])]),
    ])
    buy = green_button("reborn_btn_buy", [0, -65], None, size=(300, 96), role="orange", children=[
        text("reborn_buy_words", "Play on", [110, 48], 32, WHITE),
        image("reborn_buy_coin", COMMON + "coin.png", [215, 48], scale=0.6),
        text("reborn_buy_price", "10", [255, 48], 30, WHITE)])
    free = green_button("btn_free", [0, -190], "Watch a video", size=(400, 120), font_size=44, role="blue",
                        scale=0.75, visible=False, enabled=False)
    panel = holder("reborn_panel", [360, 660], [
        panel_back("reborn_back"),
        text("reborn_title", "Out of shots!", [0, 285], 44),
        text("reborn_words", "3 more shots to reach the goal", [0, 225], 26, font="DejaVuSans"),
        holder("reborn_shots", [0, 150], bubbles),
        coins, buy, free,
        close_button("btn_close", [265, 315]),
    ])
    return dict(root=modal_root("revive_root", [panel]), actions=[])


LAYOUTS = {
    "UI/Victory_UI.ExportJson": victory_layout,
    "UI/Fail_UI.ExportJson": fail_layout,
    "UI/Revive_UI.ExportJson": revive_layout,
}


def build(out):
    return layout_files.write_layouts(out, ((rel, make()) for rel, make in LAYOUTS.items()), indent=1)
