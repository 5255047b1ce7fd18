"""Layouts of the props dialog, the pause dialog and the tutorial overlay
(docs/layout-format.md). Widget names and tags are the ones the game looks up."""
import os

import layout_files

ASSET_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

COMMON = "UI/UI/common/"
FONT_UI = "UI/UI/font/font_ui.png"
BROWN = [92, 52, 24]
WHITE = [255, 255, 255]
BUBBLES = "FX_Bubble/pics/"
ARROW = "UI/UI/Guid/guid_arrow.png"


def image(name, texture, pos, **extra):
    return dict(kind="ImageView", name=name, texture=texture, position=pos, **extra)


def text(name, value, pos, size, color=BROWN, font="DejaVuSans", **extra):
    return dict(kind="Text", name=name, text=value, font=font, fontSize=size, color=color,
                position=pos, **extra)


def atlas(name, value, pos, **extra):
    return dict(kind="TextAtlas", name=name, text=value, charMap=FONT_UI, itemWidth=26,
                itemHeight=34, startChar="0", position=pos, **extra)


def button(name, pos, title=None, children=(), role="green", **extra):
    """A dialog button coloured by its role: green goes on, orange buys."""
    b = dict(kind="Button", name=name, position=pos, normal=COMMON + f"button_{role}.png",
             pressed=COMMON + f"button_{role}_pressed.png", disabled=COMMON + "button_disabled.png",
             **extra)
    if title:
        b["title"] = dict(text=title, font="DejaVuSans-Bold", size=34, color=WHITE)
    if children:
        b["children"] = list(children)
    return b


def round_button(name, pos, icon, scale=1.0, **extra):
    return dict(kind="Button", name=name, position=pos, normal=COMMON + "button_close.png",
                pressed=COMMON + "button_close_pressed.png", scale=scale,
                children=[image(name + "_icon", COMMON + icon, [45, 45])], **extra)


# Taller than any visible area, so that a dialog moved up or shown on a long screen still covers it.
COVER_Y = -400
COVER_H = 2080


def modal_root(name, children):
    # Touch-enabled all over: touches outside the dialog's buttons reach nothing below.
    cover = dict(kind="Panel", name=name + "_cover", position=[0, COVER_Y], size=[720, COVER_H],
                 touchEnabled=True)
    return dict(kind="Panel", name=name, size=[720, 1280], touchEnabled=True, children=[cover] + children)


def pop_actions(widget):
    add = dict(name="Add", tracks=[dict(widget=widget, keys=[
        dict(time=0, scale=0.3, opacity=0, easing="sineOut"),
        dict(time=0.2, scale=1.06, opacity=255, easing="sineInOut"),
        dict(time=0.3, scale=1.0)])])
    remove = dict(name="Remove", tracks=[dict(widget=widget, keys=[
        dict(time=0, scale=1.0, opacity=255, easing="sineIn"),
        dict(time=0.25, scale=0.2, opacity=0)])])
    return [add, remove]


# -- props dialog

def bundle_row(k, count, y):
    tag = {1: "1", 2: "3", 3: "9"}[k]
    letter = "abc"[k - 1]
    return [
        image(f"item_{letter}", "UI/UI/skill/skill_zhadan.png", [120, y]),
        text(f"item_count_{tag}", f"x{count}", [235, y], 40, font="DejaVuSans-Bold"),
        button(f"btn_buy_{tag}", [470, y], role="orange", children=[
            image(f"btn_buy_{tag}_coin", COMMON + "coin.png", [62, 47], scale=0.7),
            atlas(f"AtlasLabel_{tag}", "0", [150, 47])]),
    ]


def prop_layout():
    panel = image("prop_panel", COMMON + "panel.png", [360, 640], size=[640, 760], children=[
        text("prop_title", "Get boosters", [320, 705], 42, font="DejaVuSans-Bold"),
        round_button("item_btn_close", [590, 720], "icon_close.png", scale=0.8),
        image("prop_coin", COMMON + "coin.png", [215, 630], scale=0.8),
        atlas("AtlasLabel_coins", "0", [300, 630]),
        dict(kind="Button", name="btn_coins", position=[410, 630], normal=COMMON + "button_round.png",
             pressed=COMMON + "button_round_pressed.png", disabled=COMMON + "button_plus_disabled.png",
             scale=0.6, children=[dict(kind="Widget", name="btn_add", position=[45, 45], size=[60, 60],
                                       children=[text("btn_add_plus", "+", [30, 32], 60, WHITE,
                                                      font="DejaVuSans-Bold")])]),
        text("item_text", "", [320, 555], 26, scale=0.7),
        *bundle_row(1, 1, 445), *bundle_row(2, 3, 300), *bundle_row(3, 9, 155),
    ])
    return dict(root=modal_root("prop_root", [panel]), actions=pop_actions("prop_panel"))


# -- pause dialog

def switch_box(name, x, icon, label):
    return [
        dict(kind="CheckBox", name=name, position=[x, 505], box=COMMON + "button_round.png",
             cross=COMMON + "switch_off.png",
             children=[image(name + "_icon", COMMON + icon, [45, 45])]),
        text(name + "_label", label, [x, 437], 28, font="DejaVuSans-Bold"),
    ]


def pause_layout():
    buttons = dict(kind="Panel", name="Panel_btn_menu", position=[0, 0], size=[560, 380], children=[
        button("btn_resume", [280, 305], "Resume"),
        button("btn_restart", [280, 200], "Restart"),
        button("btn_menu", [280, 95], "Level map"),
    ])
    panel = image("paused_panel", COMMON + "panel.png", [360, 640], size=[560, 720], children=[
        text("paused_title", "Paused", [280, 655], 52, font="DejaVuSans-Bold"),
        *switch_box("CheckBox_music", 180, "icon_music.png", "Music"),
        *switch_box("CheckBox_sound", 380, "icon_sound.png", "Sound"),
        buttons,
    ])
    return dict(root=modal_root("paused_root", [panel]), actions=pop_actions("paused_panel"))


# -- tutorial overlay: one picture holder per page, composed of the game's own pictures

def pic(texture, x, y, scale=1.0, **extra):
    return dict(kind="ImageView", texture=texture, position=[x, y], scale=scale, **extra)


def bubble(kind, x, y, scale=0.5, **extra):
    return pic(BUBBLES + kind + ".png", x, y, scale, **extra)


# Pictures are drawn per direction: "", "_up", "_left", "_upright", "_upleft".
def arrow(x, y, direction="", scale=0.8):
    return pic(ARROW.replace(".png", direction + ".png"), x, y, scale)


# Letters of a motif card's board, drawn as the game draws the cells.
CARD_KEYS = {"r": "bubble_red", "y": "bubble_yellow", "b": "bubble_blue", "g": "bubble_green",
             "p": "bubble_purple", "o": "bubble_rock", "c": "fx_cat", "l": "bubble_lightning",
             "h": "heidong", "a": "bubble_air"}


def board(rows, x0, top, step=44, clouded=()):
    """A few rows of the board, one letter a cell ("." empty, capitals clouded, "a" air with its
    ring): odd rows sit half a cell to the right, as on the field."""
    cells = []
    for r, row in enumerate(rows):
        for c, letter in enumerate(row):
            if letter == ".":
                continue
            x, y = x0 + c * step + (step / 2 if r % 2 else 0), top - r * step * 0.87
            cells.append(bubble(CARD_KEYS[letter.lower()], round(x, 1), round(y, 1), step / 130))
            if letter.isupper():
                cells.append(pic(BUBBLES + "fx_yunduo.png", round(x, 1), round(y, 1), step / 150))
            if letter == "a":
                # air is nearly clear on the pale card: its ring shows where it is
                cells.append(pic(BUBBLES + "fx_pop_ring.png", round(x, 1), round(y, 1), step / 110))
    return cells


# The band motifs' cards: the arrangement, and where the shot goes.
MOTIF_PAGES = {
    "guid_pic_caged_cats": board(["rrorr", "yocoy", "yyryy"], 190, 255)
                           + [arrow(262, 90, "_up", 0.5), bubble("bubble_red", 262, 35, 0.34)],
    "guid_pic_gem_wall": [pic(BUBBLES + "gem_%d.png" % colour, x, 190, 0.42) for colour, x in ((1, 160), (6, 300), (4, 440))]
                         + [arrow(160, 75, "_up", 0.5), bubble("bubble_red", 160, 25, 0.34)],
    "guid_pic_lightning_ladder": board(["lrybg", "grybl", "lybgr", "rbygl"], 200, 270)
                                 + [arrow(130, 60, "_upright", 0.6), bubble("bubble_red", 90, 25, 0.34)],
    "guid_pic_blackhole_gate": board(["ggg.bbb", "rr..rr", "yyy.ggg", "bb..yy", "rrh.hbb"], 150, 275, 40)
                               + [pic("other/heand.png", 470, 150, 1.0, size=[20, 280]),
                                  arrow(400, 50, "_upright", 0.5), arrow(400, 165, "_upleft", 0.5)],
    "guid_pic_cloud_field": board(["rybgr", "YBGRY", "GRYBG", "bgryb"], 200, 265)
                            + [arrow(420, 90, "_upleft", 0.5), bubble("bubble_green", 470, 40, 0.34)],
    "guid_pic_air_shaft": board(["rryabb", "gga.rr", "bbyayy", "rra.gg"], 190, 270)
                          + [arrow(300, 60, "_up", 0.5), bubble("bubble_blue", 300, 10, 0.34)],
    "guid_pic_narrow_tower": board(["rrybbgg", "...y...", "...r...", "..yrb..", ".ggybb."], 160, 275, 40)
                             + [arrow(430, 170, "_left", 0.5), bubble("bubble_red", 490, 170, 0.34)],
    "guid_pic_twin_columns": board([".r...r.", "gb..bg", ".y...y.", "rg..gr", ".b...b."], 170, 275)
                             + [arrow(214, 55, "_up", 0.45), arrow(390, 55, "_up", 0.45)],
}


PAGES = {
    "guid_pic_aim": [pic("other/transmit1.png", 300, 75, 0.6),
                     *[pic("point/bubble_red.png", 300, y) for y in (150, 180, 210, 240)],
                     bubble("bubble_red", 300, 272, 0.4),
                     pic("UI/UI/Guid/tutorialFinger/finger.png", 395, 70, 0.6)],
    "guid_pic_match": [bubble("bubble_red", x, 235) for x in (235, 300, 365)]
                      + [arrow(300, 145, "_up"), bubble("bubble_red", 300, 60)],
    "guid_pic_goal_star": [pic(BUBBLES + "fx_star.png", 180, 150), bubble("bubble_blue", 180, 150, opacity=150),
                           arrow(300, 150), pic("UI/UI/goal/goal_star.png", 420, 150, 1.3)],
    "guid_pic_drop": [bubble("bubble_sky", 255, 262, 0.45), bubble("bubble_yellow", 335, 200, 0.45),
                      pic("cylinder/jar_gold.png", 300, 78, 0.9),
                      pic("cylinder/jar_gold_collide.png", 300, 78, 0.9)],
    "guid_pic_goal_cat": [bubble("fx_cat", 180, 150, 0.6), arrow(300, 150),
                          pic("UI/UI/goal/goal_cat.png", 420, 150, 1.3)],
    "guid_pic_swap": [pic("other/transmit1.png", 250, 95, 0.6), bubble("bubble_red", 250, 120, 0.4),
                      bubble("bubble_blue", 390, 80, 0.4), arrow(322, 150, "", 0.45), arrow(322, 55, "_left", 0.45),
                      pic("UI/UI/Guid/tutorialFinger/finger.png", 265, 40, 0.55)],
    "guid_pic_bounce": [pic("other/heand.png", 500, 150, 1.0, size=[24, 300]),
                        bubble("bubble_green", 200, 55, 0.45), arrow(350, 105, "_upright", 0.9),
                        arrow(360, 230, "_upleft", 0.9)],
    "guid_pic_booster": [pic("UI/UI/skill/skill_zhadan.png", 150, 150),
                         pic("UI/UI/skill/skill_fireball.png", 300, 150),
                         pic("UI/UI/skill/skill_caiqiu.png", 450, 150)],
    "guid_pic_air": [bubble("bubble_red", 180, 150), arrow(300, 150),
                     bubble("bubble_air", 420, 150, 0.6), pic(BUBBLES + "fx_pop_ring.png", 420, 150, 0.8)],
    "guid_pic_lightning": [bubble(k, x, 215, 0.45) for k, x in
                           (("bubble_blue", 120), ("bubble_green", 185), ("bubble_lightning", 250),
                            ("bubble_red", 315), ("bubble_yellow", 380), ("bubble_purple", 445))]
                          + [arrow(250, 130, "_up", 0.6), bubble("bubble_red", 250, 55, 0.45)],
    "guid_pic_rock": [bubble("bubble_red", 200, 220), bubble("bubble_red", 265, 220),
                      bubble("bubble_rock", 330, 220), arrow(200, 135, "_up", 0.6),
                      bubble("bubble_red", 200, 55)],
    "guid_pic_cloud": [bubble("bubble_green", 300, 160, 0.6), pic(BUBBLES + "fx_yunduo.png", 300, 160, 0.7)],
    "guid_pic_blackhole": [bubble("heidong", 150, 150, 0.6), bubble("heidong_1", 300, 150, 0.6),
                           bubble("heidong_2", 450, 150, 0.6)],
    "guid_pic_gem": [bubble("bubble_blue", 170, 150), arrow(290, 150),
                     pic(BUBBLES + "gem_6.png", 420, 150, 0.5)],
    "guid_pic_goal_gem": [pic(BUBBLES + "gem_1.png", 180, 150, 0.5), arrow(300, 150),
                          pic("UI/UI/goal/goal_gem.png", 420, 150, 1.3)],
    **MOTIF_PAGES,
}


# Where the pages go on the 680 x 600 card: above the two-line caption, below the title.
PAGE_BAND = (22, 148, 658, 524)  # left, bottom, right, top
MOST_PAGE_SCALE = 1.5
_picture_root = None


def picture_size(texture):
    from PIL import Image
    for root in (_picture_root, ASSET_ROOT):
        path = os.path.join(root or ASSET_ROOT, texture)
        if os.path.exists(path):
            with Image.open(path) as im:
                return im.size
    raise FileNotFoundError(texture)


def page_extent(children):
    """The box the page's pictures cover on its 600 x 300 sheet."""
    boxes = []
    for child in children:
        w, h = child.get("size") or picture_size(child["texture"])
        k = child.get("scale", 1.0)
        x, y = child["position"]
        boxes.append((x - w * k / 2, y - h * k / 2, x + w * k / 2, y + h * k / 2))
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
            max(b[3] for b in boxes))


def page_holder(name, children):
    """The page drawn as large as the band allows (at most 1.5 times), centred in it."""
    x0, y0, x1, y1 = page_extent(children)
    bx0, by0, bx1, by1 = PAGE_BAND
    k = min(MOST_PAGE_SCALE, (bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0))
    k = int(k * 100) / 100
    # The holder is 600 x 300 with its anchor in the middle: a sheet point p lands at
    # position + (p - (300, 150)) * k.
    pos = [round((bx0 + bx1) / 2 - ((x0 + x1) / 2 - 300) * k, 1),
           round((by0 + by1) / 2 - ((y0 + y1) / 2 - 150) * k, 1)]
    return dict(kind="Widget", name=name, position=pos, size=[600, 300], scale=k, visible=False,
                children=children)


def guid_layout():
    holders = [page_holder(name, children) for name, children in PAGES.items()]
    card = image("guid_main_pannel_pic", COMMON + "panel.png", [360, 720 - COVER_Y], size=[680, 600], children=[
        text("guid_title", "How to play", [340, 555], 38, font="DejaVuSans-Bold"),
        *holders,
        text("guid_notice", "", [340, 105], 28, wrapWidth=600),
    ])
    skip = image("guid_skip_pic", COMMON + "button_green.png", [360, 350 - COVER_Y], touchEnabled=True,
                 children=[text("guid_skip_text", "Next", [120, 47], 36, WHITE, font="DejaVuSans-Bold")])
    flag = image("guid_finger_flag", "UI/UI/Guid/tutorialFinger/finger.png", [360, 560 - COVER_Y],
                 visible=False)
    # The dimmed panel is the one that stops touches while pages show; finger mode turns it off.
    main = dict(kind="Panel", name="guid_main_pannel", position=[0, COVER_Y], size=[720, COVER_H],
                touchEnabled=True,
                background=dict(color=[0, 0, 0], opacity=90), children=[card, skip, flag])
    add = dict(name="Add", tracks=[
        dict(widget="guid_main_pannel_pic", keys=[dict(time=0, scale=0.3, opacity=0, easing="sineOut"),
                                                  dict(time=0.25, scale=1.05, opacity=255),
                                                  dict(time=0.35, scale=1.0)]),
        dict(widget="guid_skip_pic", keys=[dict(time=0, opacity=0), dict(time=0.2, opacity=0),
                                           dict(time=0.35, opacity=255)])])
    remove = dict(name="Remove", tracks=[
        dict(widget="guid_main_pannel_pic", keys=[dict(time=0, scale=1.0, opacity=255, easing="sineIn"),
                                                  dict(time=0.25, scale=0.2, opacity=0)]),
        dict(widget="guid_skip_pic", keys=[dict(time=0, opacity=255), dict(time=0.15, opacity=0)]),
        dict(widget="guid_main_pannel", keys=[dict(time=0, opacity=255), dict(time=0.25, opacity=0)])])
    root = dict(kind="Panel", name="guid_pannal_root", size=[720, 1280], touchEnabled=True, children=[main])
    return dict(root=root, actions=[add, remove])


LAYOUTS = {
    "UI/Prop_UI.ExportJson": prop_layout,
    "UI/Paused_UI.ExportJson": pause_layout,
    "UI/guidUi_1.json": guid_layout,
}


def build(out):
    # Page sizes come from the pictures just written (or, for --only layouts, those in place).
    global _picture_root
    _picture_root = out
    return layout_files.write_layouts(out, ((rel, make()) for rel, make in LAYOUTS.items()), indent=1)
