# Chapter 2's escape: 灯里 is shut into 菊屋's storehouse while looking for the festival ledger,
# and must be out before お菊 locks the gate for the night (the countdown). Views 201-204: the
# door, the piano, the brick wall, the barred window. Every puzzle of the escape is here: the
# score photographed into the memo, the piano, the exchange through the window, the bricks, the
# four turning plates, the keypad and the door's button lock; the ledger takes the player's notes.
from dsl import Scene, zh_fix
from escape101 import AKARI, ev, novel, story, _built

OKIKU = 3
OKIKU_GROUP = 3   # お菊's inventory, the other side of the exchange

# Items: the brick is the puzzle's own number; the rest are this chapter's.
BRICK, SCORE, CHARM, CODE, TOWEL, PATTERN = 83, 221, 222, 223, 224, 225
# Switches: 329 lets the piano hear its tune; 431-434 are the plates' (the escape's own).
SW_OPENING, SW_SCORE, SW_PIANO, SW_TRADED, SW_BRICKS, SW_PLATES, SW_KEYPAD = 201, 230, 232, 233, 234, 235, 236


def opening(s):
    # The puzzles' own switches are outside this chapter's numbers, so a chapter started again
    # would find them as the last play left them: they start off here.
    for no in (329, 431, 432, 433, 434):
        s.c("sw_set", str(no), "false")
    s.c("item_get", str(BRICK), str(OKIKU_GROUP))
    s.c("item_get", str(TOWEL), str(OKIKU_GROUP))
    s.c("charset", "0", "1,3", "0.3")
    s.talk(AKARI, "蔵の扉が、\nひとりでに閉まっちゃった……！",
           "倉庫的門自己關上了……！", "仓库的门自己关上了……！")
    s.talk(0, "お菊さんが門を閉めるまで、\n三十分もない。\nそれまでに、ここから出なくちゃ。",
           "再過不到三十分鐘，阿菊姐就會鎖上大門。\n在那之前，得從這裡出去。",
           "再过不到三十分钟，阿菊姐就会锁上大门。\n在那之前，得从这里出去。")
    s.c("charend", "0", "0.3")


def door(s):
    s.talk(AKARI, "扉の錠には、八つのボタン。\nどれを押せばいいんだろう？",
           "門鎖上有八個按鈕。\n該按哪幾個呢？", "门锁上有八个按钮。\n该按哪几个呢？")


def lock_clear(s):
    s.c("playse", "door_open")
    s.c("charset", "0", "1,2", "0.3")
    s.talk(AKARI, "開いた！　門が閉まる前に間に合った！",
           "打開了！趕在大門關上之前了！", "打开了！赶在大门关上之前了！")
    s.talk(AKARI, "蔵に閉じ込めたのも、\nきっと同じ犯人……。\n次こそ、しっぽをつかんでみせます！",
           "把我關進倉庫的，一定也是同一個犯人……\n下次一定要抓住他的狐狸尾巴！",
           "把我关进仓库的，一定也是同一个犯人……\n下次一定要抓住他的狐狸尾巴！")
    s.c("charend", "0", "0.3")
    s.talk(0, "――第二章　おわり――", "．．．第二章　完．．．", "．．．第二章　完．．．")
    s.c("chapter_state", "211", "9")
    s.c("stopbgm", "1.0")
    s.c("end", "3", "2,1,0", "1.0")


def score(s):
    s.c("sw_set", "329", "true")
    s.talk(AKARI, "古い楽譜。鍵盤の絵に、\n弾く順番が書いてある。\n写真に撮っておこう。",
           "舊樂譜。琴鍵圖上寫著彈奏的順序。\n拍下來吧。", "旧乐谱。琴键图上写着弹奏的顺序。\n拍下来吧。")
    s.c("detail_memo", str(SCORE), str(SW_SCORE))


def piano_clear(s):
    s.c("playse", "get_item")
    s.c("sw_set", str(SW_PIANO), "true")
    s.c("item_get", str(CHARM), "")
    s.talk(0, "曲を弾き終えると、ふたの裏から\nお守りがぽとりと落ちてきた。",
           "一彈完曲子，琴蓋背面\n就掉下了一個護身符。", "一弹完曲子，琴盖背面\n就掉下了一个护身符。")
    s.c("esctime", "-5")
    s.talk(AKARI, "夢中で弾いてたら、五分もたってる！\n急がなきゃ。",
           "彈得太入迷，已經過了五分鐘！\n得快一點。", "弹得太入迷，已经过了五分钟！\n得快一点。")
    s.c("save_escape")
    s.c("view_reset")


def piano_done(s):
    s.talk(AKARI, "ピアノはもう十分。\nお守りは、誰かに見せたほうがいいかも。",
           "鋼琴已經彈夠了。\n這個護身符，也許該給誰看看。", "钢琴已经弹够了。\n这个护身符，也许该给谁看看。")


def window(s):
    s.c("if_sw", str(SW_TRADED), "==", "false", "after")
    s.c("if_item_have", str(CHARM), "empty")
    s.c("charset", "0", "3,2", "0.3")
    s.talk(OKIKU, "あら、そのお守り！　おばあちゃんのよ。\n代わりに、何かひとつあげる。",
           "哎呀，那個護身符！是我奶奶的。\n我拿一樣東西跟妳換。", "哎呀，那个护身符！是我奶奶的。\n我拿一样东西跟你换。")
    s.c("exec_exchange", str(OKIKU_GROUP), str(CHARM), "kura_trade", "traded")
    s.talk(OKIKU, "気が変わったら、また声をかけてね。", "改變主意的話，再叫我喔。", "改变主意的话，再叫我哦。")
    s.c("charend", "0", "0.3")
    s.c("goto", "end")
    s.c("label", "traded")
    s.c("sw_set", str(SW_TRADED), "true")
    s.c("if_item_have", str(BRICK), "give")
    s.talk(OKIKU, "そのレンガ、蔵の壁のかけらなの。\n役に立つといいわね。",
           "那塊磚是倉庫牆上掉下來的。\n希望派得上用場。", "那块砖是仓库墙上掉下来的。\n希望派得上用场。")
    s.c("goto", "bye")
    s.c("label", "give")
    s.talk(OKIKU, "それと、このレンガも持っていって。\n蔵の壁のかけらなの。",
           "還有，這塊磚也拿去吧。\n是倉庫牆上掉下來的。", "还有，这块砖也拿去吧。\n是仓库墙上掉下来的。")
    s.c("item_get", str(BRICK), "")
    s.c("item_lost", str(BRICK), str(OKIKU_GROUP))
    s.c("label", "bye")
    s.c("charend", "0", "0.3")
    s.c("save_escape")
    s.c("goto", "end")
    s.c("label", "empty")
    s.talk(AKARI, "格子窓の外に、お菊さんがいる！\nでも、この格子じゃ出られない……。",
           "格子窗外面是阿菊姐！\n可是有窗格擋著出不去……", "格子窗外面是阿菊姐！\n可是有窗格挡着出不去……")
    s.c("goto", "end")
    s.c("label", "after")
    s.talk(AKARI, "お菊さんは、門のほうへ行っちゃった。", "阿菊姐往大門那邊走了。", "阿菊姐往大门那边走了。")
    s.c("label", "end")


def bricks_clear(s):
    s.c("playse", "door_open")
    s.c("sw_set", str(SW_BRICKS), "true")
    s.talk(0, "レンガが奥へ押し込まれ、\n壁の下の隠し戸が開いた！",
           "磚塊被推進了深處，\n牆下的暗門打開了！", "砖块被推进了深处，\n墙下的暗门打开了！")
    s.talk(AKARI, "中に、数字錠の小箱がある。", "裡面有一個數字鎖的小盒子。", "里面有一个数字锁的小盒子。")
    s.c("save_escape")
    s.c("view_reset")


def keypad_open(s):
    s.c("playse", "get_item")
    s.c("sw_set", str(SW_KEYPAD), "true")
    s.talk(AKARI, "小箱が開いた！　中の紙に、八つの丸。\n黒い丸が五つ……扉の錠のことかも。",
           "小盒子打開了！裡面的紙上有八個圓圈。\n五個黑的……說不定和門鎖有關。",
           "小盒子打开了！里面的纸上有八个圆圈。\n五个黑的……说不定和门锁有关。")
    s.c("memo_get", str(PATTERN))
    s.c("save_escape")
    s.c("view_reset")


def box_empty(s):
    s.talk(0, "小箱はもう空っぽだ。", "小盒子已經空了。", "小盒子已经空了。")


def chest(s):
    s.talk(AKARI, "長持のふたに、丸い板が四枚。\n矢印が、みんなばらばらの向き。",
           "長箱的蓋子上有四塊圓板。\n箭頭的方向都不一樣。", "长箱的盖子上有四块圆板。\n箭头的方向都不一样。")


def plates_clear(s):
    s.c("if_sw", str(SW_PLATES), "==", "false", "end")
    s.c("playse", "door_open")
    s.c("sw_set", str(SW_PLATES), "true")
    s.talk(0, "四つの矢印がそろうと、\n長持のふたが開いた。\n底に、数字の書かれた紙がある。",
           "四個箭頭對齊後，長箱的蓋子打開了。\n箱底有一張寫著數字的紙。",
           "四个箭头对齐后，长箱的盖子打开了。\n箱底有一张写着数字的纸。")
    s.c("memo_get", str(CODE))
    s.c("save_escape")
    s.c("label", "end")


def ledger(s):
    s.talk(AKARI, "白紙の帳面。気づいたことを書いておけそう。",
           "空白的帳本。可以把發現的事寫下來。", "空白的账本。可以把发现的事写下来。")


PLATES = [(1, 108, 150), (2, 216, 250), (3, 72, 350), (4, 288, 450)]   # ring, target angle, x of its hot spot


def _plate_events():
    out = []
    for no, target, x in PLATES:
        out.append(ev("plate%d" % no, x - 40, 440, 80, 96, ExecType=1, ViewTargetName="plate%d_detail" % no))
        out.append(ev("plate%d_detail" % no, EventTrigger=11, Image="kura_plate_closeup.png", FunctionName="stage4_darts",
                      FunctionArgs="kura_ring%d.png,0,0,%d,%d,%d" % (no, target, 430 + no, 250 + no)))
    return out


VIEWS = [
    {"ViewNo": 201, "Background": "escape_kura_door.png", "BGMName": "mystery", "BGMVolume": 70,
     "MoveLeftViewNo": 204, "MoveRightViewNo": 202, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("opening", 0, 0, 1, 1, EventTrigger=10, ExecType=3, HideConditions={"SWNo": SW_OPENING},
            ExecSW=[{"SWNo": SW_OPENING, "SW": True}], **novel(opening)),
         ev("door", 150, 90, 220, 498, ExecType=3, **novel(door)),
         ev("door_lock", 370, 290, 100, 120, ExecType=1, ViewTargetName="door_lock_detail"),
         ev("door_lock_detail", EventTrigger=11, Image="kura_lock_closeup.png", FunctionName="stage7_lock"),
         ev("詳細_ロッククリア", EventTrigger=1, ExecType=3, **novel(lock_clear)),
     ]},
    {"ViewNo": 202, "Background": "escape_kura_piano.png", "BGMName": "mystery", "BGMVolume": 70,
     "MoveLeftViewNo": 201, "MoveRightViewNo": 203, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("score", 250, 110, 160, 130, ExecType=1, ViewTargetName="score_detail"),
         ev("score_detail", 80, 80, 400, 400, EventTrigger=1, Image="kura_score_closeup.png", ExecType=3,
            **novel(score)),
         ev("piano", 110, 300, 420, 300, ExecType=1, ViewTargetName="piano_detail", HideConditions={"SWNo": SW_PIANO}),
         ev("piano_detail", EventTrigger=11, Image="kura_piano_closeup.png", FunctionName="stage3_piano"),
         ev("piano_done", 110, 300, 420, 300, ExecType=3, ShowConditions={"SWNo": SW_PIANO}, **novel(piano_done)),
         ev("詳細_ピアノクリア", EventTrigger=1, ExecType=3, **novel(piano_clear)),
     ]},
    {"ViewNo": 203, "Background": "escape_kura_wall.png", "BGMName": "mystery", "BGMVolume": 70,
     "MoveLeftViewNo": 202, "MoveRightViewNo": 204, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("wall", 240, 100, 400, 340, ExecType=1, ViewTargetName="wall_detail", HideConditions={"SWNo": SW_BRICKS}),
         ev("wall_detail", EventTrigger=11, Image="kura_wall_closeup.png", FunctionName="stage5_stone",
            FunctionArgs="kura_brick_slot.png,255"),
         ev("詳細_レンガ正解イベント", EventTrigger=1, ExecType=3, **novel(bricks_clear)),
         ev("keypad_box", 400, 470, 130, 100, ExecType=1, ViewTargetName="keypad_detail", Image="kura_box.png",
            ShowConditions={"SWNo": SW_BRICKS}, HideConditions={"SWNo": SW_KEYPAD}),
         ev("keypad_detail", EventTrigger=11, Image="kura_keypad_closeup.png", FunctionName="dial01"),
         ev("keypad_open", EventTrigger=1, ExecType=3, **novel(keypad_open)),
         ev("box_empty", 400, 470, 130, 100, ExecType=3, Image="kura_box_open.png", ShowConditions={"SWNo": SW_KEYPAD},
            **novel(box_empty)),
         ev("ledger", 60, 460, 160, 100, ExecType=1, ViewTargetName="ledger_detail"),
         ev("ledger_detail", 60, 40, 440, 460, EventTrigger=11, Image="kura_ledger_closeup.png",
            FunctionName="stage5_memo"),
     ]},
    {"ViewNo": 204, "Background": "escape_kura_window.png", "BGMName": "mystery", "BGMVolume": 70,
     "MoveLeftViewNo": 203, "MoveRightViewNo": 201, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("window", 190, 100, 260, 200, ExecType=3, **novel(window)),
         ev("chest", 120, 530, 400, 60, ExecType=3, **novel(chest)),
         *_plate_events(),
         ev("詳細_ダーツクリア", EventTrigger=1, ExecType=3, **novel(plates_clear)),
     ]},
]

# What 灯里 says when she opens お菊's towel in the item view (it is hers to keep, not a key).
def towel_read(s):
    s.talk(AKARI, "お菊さんの手ぬぐい。\n大事にとっておこう。", "阿菊姐的手巾。\n好好收著吧。", "阿菊姐的手巾。\n好好收着吧。")


ITEMS = [
    (BRICK, "kura_brick.png", {"ja": ("レンガ", "蔵の壁のかけら。どこかの穴にはまりそう。"),
                               "hant": ("磚塊", "倉庫牆上掉下來的磚。好像能塞進哪個洞裡。"),
                               "hans": ("砖块", "仓库墙上掉下来的砖。好像能塞进哪个洞里。")}),
    (SCORE, "kura_score.png", {"ja": ("楽譜", "ピアノの上の楽譜。鍵盤の絵に、弾く順番の数字。"),
                               "hant": ("樂譜", "鋼琴上方的樂譜。琴鍵圖上標著彈奏順序。"),
                               "hans": ("乐谱", "钢琴上方的乐谱。琴键图上标着弹奏顺序。")}),
    (CHARM, "kura_charm.png", {"ja": ("古いお守り", "ピアノのふたの裏にあった、赤いお守り。"),
                               "hant": ("舊護身符", "鋼琴蓋背面的紅色護身符。"), "hans": ("旧护身符", "钢琴盖背面的红色护身符。")}),
    (CODE, "kura_code.png", {"ja": ("数字の紙", "長持の底にあった紙。「０７２５」。"),
                             "hant": ("數字紙條", "長箱底部的紙條。「０７２５」。"), "hans": ("数字纸条", "长箱底部的纸条。「０７２５」。")}),
    (TOWEL, "kura_towel.png", {"ja": ("手ぬぐい", "菊屋の名入りの手ぬぐい。"), "hant": ("手巾", "印著菊屋名字的手巾。"),
                               "hans": ("手巾", "印着菊屋名字的手巾。")}, towel_read),
    (PATTERN, "kura_pattern.png", {"ja": ("丸の図", "小箱の中の紙。八つの丸のうち、五つが黒い。"),
                                   "hant": ("圓圈圖", "小盒子裡的紙。八個圓圈中有五個是黑的。"),
                                   "hans": ("圆圈图", "小盒子里的纸。八个圆圈中有五个是黑的。")}),
]


# The chapter's hint: the next step, by how far the player has come.
def hint(s):
    steps = [
        (SW_SCORE, "ピアノの上の楽譜を調べて、\nカメラで写真に撮っておこう。",
         "調查鋼琴上方的樂譜，\n用相機拍下來吧。", "调查钢琴上方的乐谱，\n用相机拍下来吧。"),
        (SW_PIANO, "メモの楽譜を開いて、数字の順に\n鍵盤を弾こう。指をすべらせてもいい。",
         "打開筆記裡的樂譜，\n照數字的順序彈琴鍵。", "打开笔记里的乐谱，\n照数字的顺序弹琴键。"),
        (SW_TRADED, "格子窓の外のお菊さんに話しかけて、\nお守りとレンガを交換してもらおう。",
         "和格子窗外的阿菊姐說話，\n用護身符換磚塊吧。", "和格子窗外的阿菊姐说话，\n用护身符换砖块吧。"),
        (SW_BRICKS, "レンガを選んで壁を調べよう。\n右の列、上から二番目の穴にはまるよ。",
         "選好磚塊去調查牆壁。\n它能塞進右邊那排、從上數第二個洞。", "选好砖块去调查墙壁。\n它能塞进右边那排、从上数第二个洞。"),
        (SW_PLATES, "窓の下の長持の、四枚の丸い板。\n矢印を全部、上の赤い印に向けよう。",
         "窗下長箱上的四塊圓板，\n把箭頭全都轉向上方的紅色記號。", "窗下长箱上的四块圆板，\n把箭头全都转向上方的红色记号。"),
        (SW_KEYPAD, "長持の紙の数字「０７２５」を、\n隠し戸の小箱の数字錠に入れよう。",
         "把長箱裡紙條的數字「０７２５」，\n輸入暗門小盒子的數字鎖。", "把长箱里纸条的数字「０７２５」，\n输入暗门小盒子的数字锁。"),
    ]
    for k, (sw, ja, hant, hans) in enumerate(steps):
        s.c("if_sw", str(sw), "==", "false", "next%d" % k)
        s.talk(AKARI, ja, hant, hans)
        s.c("goto", "end")
        s.c("label", "next%d" % k)
    s.talk(AKARI, "メモの丸の図のとおり、黒い丸のボタンを\n黒くして、扉の錠の解錠を押そう。",
           "照筆記裡的圓圈圖，把黑圈位置的按鈕\n變黑，再按門鎖的解鎖。", "照笔记里的圆圈图，把黑圈位置的按钮\n变黑，再按门锁的解锁。")
    s.c("label", "end")


def hint_entry(lang):
    return {"No": 2, "NovelEvent": {"Events": story(hint).build(lang)["Events"]}}


# The hidden box's keypad: four places, a key per digit; the plates' paper gives the code.
KEYPAD_POS = [{"X": 128 + 80 * k, "Y": 420} for k in range(4)]
KEYPAD_KEYS = [("1", 0, 0), ("2", 1, 0), ("3", 2, 0), ("4", 0, 1), ("5", 1, 1), ("6", 2, 1), ("7", 0, 2),
               ("8", 1, 2), ("9", 2, 2), ("0", 1, 3)]
DIAL = {"Name": "dial01", "Type": 1, "Sound": "switch01", "ConditionSw": 0, "DefaultChar": "0000", "Answer": "0725",
        "AnswerEvent": "keypad_open", "Pos": KEYPAD_POS,
        "Material": [{"Value": d, "Image": "dial01_%s.png" % d} for d in "0123456789"],
        "ButtonRect": [{"Value": v, "X": 115 + c * 115, "Y": 310 - r * 86, "Width": 100, "Height": 74}
                       for v, c, r in KEYPAD_KEYS]}


def views(lang):
    return [_built(v, lang) for v in VIEWS]


def items(lang):
    out = []
    for no, image, texts, *build in ITEMS:
        name, description = texts[lang]
        if lang != "ja":
            name, description = zh_fix(name), zh_fix(description)
        item = {"No": no, "Name": name, "Image": image, "ImageDetail": image, "Description": description}
        if build:
            item["NovelEvent"] = {"Events": story(build[0]).build(lang)["Events"]}
        out.append(item)
    return out
