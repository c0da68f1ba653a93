# Chapter 1's escape (items 131-135): 灯里 is barred into the detective office and gets out through the
# storeroom behind it. Views 101-104 are the office, 105-108 the storeroom. Every text is
# written once with its three languages, like the story scenes.
from dsl import Scene, zh_fix, LANGS

AKARI = 1


def story(build):
    s = Scene(0, "")
    build(s)
    return s


def opening(s):
    s.c("charset", "0", "1,3", "0.3")
    s.talk(AKARI, "……閉じ込められちゃった。\n先生が戻るまで待ってなんかいられない。",
           "……被關起來了。\n不能一直等老師回來。", "……被关起来了。\n不能一直等老师回来。")
    s.talk(AKARI, "どこかに、外へ出る道があるはず。\n部屋の中を調べてみよう！",
           "一定有通往外面的路。\n調查一下房間吧！", "一定有通往外面的路。\n调查一下房间吧！")
    s.c("charend", "0", "0.3")


def drawer(s):
    s.c("if_item_have", "131", "take")
    s.talk(0, "引き出しはもう空っぽだ。", "抽屜已經空了。", "抽屉已经空了。")
    s.c("goto", "end")
    s.c("label", "take")
    s.c("playse", "get_item")
    s.c("item_get", "131", "")
    s.talk(0, "引き出しの奥に、小さな鍵があった。", "抽屜深處有一把小鑰匙。", "抽屉深处有一把小钥匙。")
    s.c("if_sw", "12", "==", "false", "end")
    s.c("tutorial", "2")
    s.c("label", "end")


def door(s):
    s.talk(AKARI, "外から、かんぬきが掛けられてる……。\nこっちからは開けられない。",
           "外面被門閂閂住了……\n從這邊打不開。", "外面被门闩闩住了……\n从这边打不开。")


def fusuma(s):
    s.c("if_item_equip", "131", "locked")
    s.c("item_lost", "131", "")
    s.c("sw_set", "105", "true")
    s.c("playse", "door_open")
    s.talk(0, "小さな鍵で、南京錠が外れた。", "用小鑰匙打開了掛鎖。", "用小钥匙打开了挂锁。")
    s.c("save_escape")
    s.c("view_reset")
    s.c("goto", "end")
    s.c("label", "locked")
    s.talk(0, "納戸のふすまに、\n小さな南京錠が掛かっている。", "儲藏室的拉門上\n掛著一把小掛鎖。", "储藏室的拉门上\n挂着一把小挂锁。")
    s.c("label", "end")


def vase(s):
    s.talk(AKARI, "先生のお気に入りの花瓶。\n……中は空っぽ。", "老師最喜歡的花瓶。\n……裡面是空的。", "老师最喜欢的花瓶。\n……里面是空的。")
    s.talk(AKARI, "底に字が三つ。\n「灯」「月」「川」……？", "瓶底寫著三個字。\n「灯」「月」「川」……？",
           "瓶底写着三个字。\n「灯」「月」「川」……？")


def scroll_open(s):
    s.c("playse", "switch01")
    s.talk(AKARI, "掛け軸の錠が外れた！\n裏に書き付けがある。\n「鍵は床のすきまに落ちた」……。",
           "掛軸的鎖打開了！背面有一行字。\n「鑰匙掉進了地板的縫裡」……",
           "挂轴的锁打开了！背面有一行字。\n「钥匙掉进了地板的缝里」……")


def line_box(s):
    s.c("if_item_have", "132", "take")
    s.talk(0, "がらくた箱。もう使えそうなものはない。", "雜物箱。已經沒有能用的東西了。", "杂物箱。已经没有能用的东西了。")
    s.c("goto", "end")
    s.c("label", "take")
    s.c("playse", "get_item")
    s.c("item_get", "132", "")
    s.talk(0, "がらくた箱から、釣り糸を見つけた。", "從雜物箱裡找到了釣魚線。", "从杂物箱里找到了钓鱼线。")
    s.c("label", "end")


def magnet_box(s):
    s.c("if_sw", "106", "==", "true", "take")
    s.talk(0, "道具箱。もう何も入っていない。", "工具箱。裡面已經沒東西了。", "工具箱。里面已经没东西了。")
    s.c("goto", "end")
    s.c("label", "take")
    s.c("playse", "get_item")
    s.c("item_get", "133", "")
    s.c("sw_set", "106", "true")
    s.talk(0, "道具箱に、強い磁石が入っていた。", "工具箱裡有一塊強力磁鐵。", "工具箱里有一块强力磁铁。")
    s.c("label", "end")


def backdoor_locked(s):
    s.talk(AKARI, "裏口だ！　でも鍵が掛かってる……。", "是後門！可是上鎖了……", "是后门！可是上锁了……")


def gap_fish(s):
    s.c("playse", "object_move01")
    s.c("item_get", "135", "")
    s.c("playse", "get_item")
    s.talk(AKARI, "やった！　磁石に鍵がくっついてきた！", "成功了！鑰匙被磁鐵吸上來了！", "成功了！钥匙被磁铁吸上来了！")


def escape_clear(s):
    s.c("playse", "door_open")
    s.c("charset", "0", "1,2", "0.3")
    s.talk(AKARI, "開いた……！　外だ！", "打開了……！是外面！", "打开了……！是外面！")
    s.talk(AKARI, "待っててください、先生。\nわたしを閉じ込めた犯人、\nきっと見つけてみせます！",
           "等著我吧，老師。\n我一定會找出把我關起來的犯人！", "等着我吧，老师。\n我一定会找出把我关起来的犯人！")
    s.c("charend", "0", "0.3")
    s.c("chapter_state", "111", "9")
    s.c("stopbgm", "1.0")
    s.c("end", "2", "1,2,0", "1.0")


def combine(s):
    s.c("if_item_have", "133", "alone")
    s.c("item_lost", "132", "")
    s.c("item_lost", "133", "")
    s.c("item_get", "134", "")
    s.c("playse", "get_item")
    s.talk(0, "釣り糸を磁石に結びつけた。", "把釣魚線綁在磁鐵上了。", "把钓鱼线绑在磁铁上了。")
    s.c("view_reset")
    s.c("goto", "end")
    s.c("label", "alone")
    s.talk(AKARI, "丈夫な釣り糸。何かに結べば使えそう。", "結實的釣魚線。綁在什麼東西上應該能用。", "结实的钓鱼线。绑在什么东西上应该能用。")
    s.c("label", "end")


def ev(name, x=0, y=0, w=0, h=0, **members):
    e = {"Name": name}
    if w or h or x or y:
        e.update({"PosX": x, "PosY": y, "Width": w, "Height": h})
    e.update(members)
    return e


def novel(build):
    return {"NovelEvent": story(build)}


VIEWS = [
    {"ViewNo": 101, "Background": "escape_office_desk.png", "BGMName": "mystery", "BGMVolume": 80,
     "MoveLeftViewNo": 104, "MoveRightViewNo": 102, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("opening", 0, 0, 1, 1, EventTrigger=10, ExecType=3, HideConditions={"SWNo": 103},
            ExecSW=[{"SWNo": 103, "SW": True}], **novel(opening)),
         ev("desk", 120, 300, 400, 300, ExecType=1, ViewTargetName="desk_detail"),
         ev("desk_detail", 110, 190, 340, 180, EventTrigger=1, Image="desk_closeup.png", ExecType=3, **novel(drawer)),
     ]},
    {"ViewNo": 102, "Background": "escape_office_door.png", "BGMName": "mystery", "BGMVolume": 80,
     "MoveLeftViewNo": 101, "MoveRightViewNo": 103, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("door", 170, 80, 300, 508, ExecType=3, **novel(door)),
         ev("calendar", 510, 300, 0, 0, Image="calendar.png"),
     ]},
    {"ViewNo": 103, "Background": "escape_office_shelf.png", "BGMName": "mystery", "BGMVolume": 80,
     "MoveLeftViewNo": 102, "MoveRightViewNo": 104, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("padlock", 450, 330, 0, 0, Image="padlock.png", HideConditions={"SWNo": 105}),
         ev("fusuma_lock", 360, 160, 240, 428, ExecType=3, HideConditions={"SWNo": 105}, **novel(fusuma)),
         ev("fusuma", 360, 160, 240, 428, ExecType=2, TargetViewNo=105, ShowConditions={"SWNo": 105},
            SuccessSound="footsteps"),
     ]},
    {"ViewNo": 104, "Background": "escape_office_window.png", "BGMName": "mystery", "BGMVolume": 80,
     "MoveLeftViewNo": 103, "MoveRightViewNo": 101, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("vase", 400, 450, 90, 120, ExecType=3, **novel(vase)),
     ]},
    {"ViewNo": 105, "Background": "escape_store_front.png", "BGMName": "mystery", "BGMVolume": 60,
     "MoveLeftViewNo": 108, "MoveRightViewNo": 106, "MoveFrontViewNo": 103, "MoveBackViewNo": 101,
     "Events": []},
    {"ViewNo": 106, "Background": "escape_store_scroll.png", "BGMName": "mystery", "BGMVolume": 60,
     "MoveLeftViewNo": 105, "MoveRightViewNo": 107, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("scroll", 240, 60, 160, 460, ExecType=1, ViewTargetName="scroll_detail"),
         ev("scroll_detail", EventTrigger=11, Image="scroll_closeup.png",
            FunctionName="dial02", FunctionArgs="106,scroll_mark.png,280,120"),
         ev("scroll_open", EventTrigger=1, ExecType=3, ExecSW=[{"SWNo": 109, "SW": True}], **novel(scroll_open)),
         ev("line_box", 60, 440, 130, 150, ExecType=3, **novel(line_box)),
     ]},
    {"ViewNo": 107, "Background": "escape_store_backdoor.png", "BGMName": "mystery", "BGMVolume": 60,
     "MoveLeftViewNo": 106, "MoveRightViewNo": 108, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("backdoor_locked", 200, 90, 240, 498, ExecType=3, **novel(backdoor_locked)),
         ev("backdoor", 200, 90, 240, 498, ExecType=3, ExecConditions={"ItemNo": 135}, LostItemNo=135,
            ShowConditions={"SWNo": 107}, **novel(escape_clear)),
         ev("toolbox", 470, 420, 130, 168, ExecType=3, **novel(magnet_box)),
     ]},
    {"ViewNo": 108, "Background": "escape_store_floor.png", "BGMName": "mystery", "BGMVolume": 60,
     "MoveLeftViewNo": 107, "MoveRightViewNo": 105, "MoveFrontViewNo": 0, "MoveBackViewNo": 0,
     "Events": [
         ev("gap", 170, 680, 300, 60, ExecType=3, ExecConditions={"ItemNo": 134}, LostItemNo=134,
            HideConditions={"SWNo": 107}, ExecSW=[{"SWNo": 107, "SW": True}], **novel(gap_fish)),
     ]},
]

ITEMS = [
    (131, "small_key.png", {"ja": ("小さな鍵", "先生の机の引き出しにあった、小さな鍵。"),
                            "hant": ("小鑰匙", "放在老師桌子抽屜裡的小鑰匙。"),
                            "hans": ("小钥匙", "放在老师桌子抽屉里的小钥匙。")}, None),
    (132, "fishing_line.png", {"ja": ("釣り糸", "納戸のがらくた箱にあった、丈夫な釣り糸。"),
                               "hant": ("釣魚線", "儲藏室雜物箱裡的結實釣魚線。"),
                               "hans": ("钓鱼线", "储藏室杂物箱里的结实钓鱼线。")}, combine),
    (133, "magnet.png", {"ja": ("磁石", "道具箱にあった、強い磁石。"), "hant": ("磁鐵", "工具箱裡的強力磁鐵。"),
                         "hans": ("磁铁", "工具箱里的强力磁铁。")}, None),
    (134, "magnet_line.png", {"ja": ("糸つき磁石", "釣り糸を結んだ磁石。細いすきまにも下ろせる。"),
                              "hant": ("綁線的磁鐵", "綁上釣魚線的磁鐵，能垂進窄縫裡。"),
                              "hans": ("绑线的磁铁", "绑上钓鱼线的磁铁，能垂进窄缝里。")}, None),
    (135, "backdoor_key.png", {"ja": ("裏口の鍵", "床下から釣り上げた、裏口の鍵。"),
                               "hant": ("後門鑰匙", "從地板下釣上來的後門鑰匙。"),
                               "hans": ("后门钥匙", "从地板下钓上来的后门钥匙。")}, None),
]


def _built(value, lang):
    if isinstance(value, Scene):
        return {"Events": value.build(lang)["Events"]}
    if isinstance(value, dict):
        return {k: _built(v, lang) for k, v in value.items()}
    if isinstance(value, list):
        return [_built(v, lang) for v in value]
    return value


# The chapter's hint: what to look at next, by how far the player has come.
def hint(s):
    s.c("if_sw", "105", "==", "true", "office")
    s.c("goto", "store")
    s.c("label", "office")
    s.talk(AKARI, "先生の机を調べてみよう。\n引き出しの鍵で、ふすまの錠が開くかも。",
           "調查一下老師的桌子吧。\n抽屜裡的鑰匙，也許能\n打開書架旁紙門的掛鎖。",
           "调查一下老师的桌子吧。\n抽屉里的钥匙，也许能\n打开书架旁纸门的挂锁。")
    s.c("goto", "end")
    s.c("label", "store")
    s.c("if_sw", "107", "==", "true", "floor")
    s.talk(AKARI, "裏口の鍵はもう手の中。\n鍵を選んで、裏口を調べよう。",
           "後門鑰匙已經在手上了。\n選好鑰匙，調查後門吧。", "后门钥匙已经在手上了。\n选好钥匙，调查后门吧。")
    s.c("goto", "end")
    s.c("label", "floor")
    s.talk(AKARI, "床のすきまの奥に、何か光ってる。\n釣り糸と磁石を組み合わせれば届きそう。",
           "地板縫深處有東西在發光。\n把釣魚線和磁鐵組合起來，應該搆得到。",
           "地板缝深处有东西在发光。\n把钓鱼线和磁铁组合起来，应该够得到。")
    s.c("label", "end")


def hints(lang):
    import escape201
    return {"Hints": [{"No": 1, "NovelEvent": {"Events": story(hint).build(lang)["Events"]}}, escape201.hint_entry(lang)]}


# The scroll's lock: three wheels of the lantern-town signs (灯 月 川 茶 筆 橋); the vase's bottom
# gives the answer.
DIALS = [
    {"Name": "dial02", "Type": 0, "Sound": "switch01", "ConditionSw": 0, "DefaultChar": "DDD", "Answer": "ABC",
     "AnswerEvent": "scroll_open",
     "Pos": [{"X": 140, "Y": 40}, {"X": 248, "Y": 40}, {"X": 356, "Y": 40}],
     "Material": [{"Value": k, "Image": "dial02_%s.png" % k} for k in "ABCDEF"]},
]


def dials():
    import escape201
    return {"Dials": [escape201.DIAL] + DIALS}


def views(lang):
    return [_built(v, lang) for v in VIEWS]


def items(lang):
    out = []
    for no, image, texts, build in ITEMS:
        name, description = texts[lang]
        if lang != "ja":
            name, description = zh_fix(name), zh_fix(description)
        item = {"No": no, "Name": name, "Image": image, "ImageDetail": image, "Description": description}
        if build:
            item["NovelEvent"] = {"Events": story(build).build(lang)["Events"]}
        out.append(item)
    return out
