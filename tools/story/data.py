# The demo's data tables in the three languages.
import os
from dsl import zh_fix
import escape101, escape201

CHARACTERS = [
    # No, (Name, NickName, FullName) per language, Voice, BaseColor
    (1, {"ja": ("灯里", "灯里ちゃん", "鈴原 灯里"), "hant": ("燈里", "小燈里", "鈴原燈里"), "hans": ("灯里", "小灯里", "铃原灯里")}, "girl01", "0xffd9553b"),
    (2, {"ja": ("筆塚", "先生", "筆塚 蓮"), "hant": ("筆塚", "老師", "筆塚蓮"), "hans": ("笔冢", "老师", "笔冢莲")}, "boy01", "0xff5468b0"),
    (3, {"ja": ("お菊", "お菊さん", "花村 菊"), "hant": ("阿菊", "阿菊姐", "花村菊"), "hans": ("阿菊", "阿菊姐", "花村菊")}, "woman01", "0xff4f8a5b"),
    (4, {"ja": ("宗太", "宗太さん", "柳 宗太"), "hant": ("宗太", "宗太哥", "柳宗太"), "hans": ("宗太", "宗太哥", "柳宗太")}, "man01", "0xff8a8f99"),
]

def characters(lang):
    out = []
    for no, names, voice, color in CHARACTERS:
        name, nick, full = names[lang]
        out.append({"No": no, "Name": name, "NickName": nick, "FullName": full, "Voice": voice, "BaseColor": color})
    return {"Characters": out}

CHAPTER9 = {
    "ja": ("第九章", "第九章　雨夜の謎"),
    "hant": ("第九章", "第九章　雨夜之謎"),
    "hans": ("第九章", "第九章　雨夜之谜"),
}
CHAPTER2 = {"ja": ("第二章", "第二章　菊屋の蔵"), "hant": ("第二章", "第二章　菊屋的倉庫"),
            "hans": ("第二章", "第二章　菊屋的仓库")}

SETTINGS = {
    "ja": ("第一章", "第一章　灯籠町の夜", "灯籠流しの夜、消えた寄付金の謎を解いた！『Lanternquill　灯籠町事件帖』", " #Lanternquill"),
    "hant": ("第一章", "第一章　燈籠町之夜", "在放水燈之夜，解開了消失的捐款之謎！《燈籠町事件帖》", " #Lanternquill"),
    "hans": ("第一章", "第一章　灯笼町之夜", "在放河灯之夜，解开了消失的捐款之谜！《灯笼町事件帖》", " #Lanternquill"),
}

def settings(lang):
    name, title, context, footer = SETTINGS[lang]
    return {"Settings": {
        "Share": {"Context": context, "Footer": footer},
        "Chapter01": {
            "ChapterNo": 1, "Name": name, "Title": title,
            "FirstNo": 101, "FirstSceneNo": 101,
            "GameNo": 111, "GameViewNo": 101, "GameCharacterNo": 1,
            "SecondNo": 121, "SecondSceneNo": 105,
        },
        # The mystery chapter: an investigation, then a debate with the life gauge.
        "Chapter09": {
            "ChapterNo": 9, "Name": CHAPTER9[lang][0], "Title": CHAPTER9[lang][1],
            "FirstNo": 901, "FirstSceneNo": 901, "SecondNo": 902, "SecondSceneNo": 902,
        },
        "Chapter02": {
            "ChapterNo": 2, "Name": CHAPTER2[lang][0], "Title": CHAPTER2[lang][1],
            "FirstNo": 201, "FirstSceneNo": 201,
            "GameNo": 211, "GameViewNo": 201, "GameCharacterNo": 1,
        },
    }}

ITEMS = [
    (101, "teacup.png",
     {"ja": ("宗太さんの湯のみ", "菊屋の帳場に残されていた湯のみ。\nお茶は一口も飲まれておらず、すっかり冷めている。ふちには、ひびが入っている。"),
      "hant": ("宗太哥的茶杯", "留在菊屋帳台上的茶杯。\n茶一口也沒喝，已經涼透了。杯緣有一道裂痕。"),
      "hans": ("宗太哥的茶杯", "留在菊屋账台上的茶杯。\n茶一口也没喝，已经凉透了。杯缘有一道裂痕。")}),
    (102, "letter.png",
     {"ja": ("ちぎれた手紙", "湯のみの下にあった、手紙の半分。赤い菊の封印。\n「今夜　五つ半　橋のたもとにて　待って――」"),
      "hant": ("撕破的信", "壓在茶杯底下的半封信，蓋著紅色的菊花封印。\n「今夜　亥時　橋頭　等――」"),
      "hans": ("撕破的信", "压在茶杯底下的半封信，盖着红色的菊花封印。\n「今夜　亥时　桥头　等――」")}),
    (103, "key.png",
     {"ja": ("真鍮の鍵", "帳場の引き出しに挿さったままだった鍵。\n引き出しに、こじ開けた跡はない。"),
      "hant": ("黃銅鑰匙", "一直插在帳台抽屜上的鑰匙。\n抽屜沒有被撬開的痕跡。"),
      "hans": ("黄铜钥匙", "一直插在账台抽屉上的钥匙。\n抽屉没有被撬开的痕迹。")}),
    (104, "broken_lantern.png",
     {"ja": ("破れた一番灯籠", "宗太さんが作った、灯籠流しの一番灯籠。\n底の紙が、内側から外へ向かって裂けている。"),
      "hant": ("破掉的第一盞燈籠", "宗太哥做的放水燈第一盞燈籠。\n底部的紙是從裡面往外裂開的。"),
      "hans": ("破掉的第一盏灯笼", "宗太哥做的放河灯第一盏灯笼。\n底部的纸是从里面往外裂开的。")}),
    (105, "hairpin.png",
     {"ja": ("梅の簪", "柳の根もとに落ちていた、梅の花の簪。\nまだ一度も使われていないように見える。"),
      "hant": ("梅花髮簪", "掉在柳樹根旁的梅花髮簪。\n看起來一次也沒用過。"),
      "hans": ("梅花发簪", "掉在柳树根旁的梅花发簪。\n看起来一次也没用过。")}),
    (106, "river_map.png",
     {"ja": ("川の地図", "宗太さんが持っていた、手紙の残り半分。\n太鼓橋のたもとに、バツ印がついている。"),
      "hant": ("河的地圖", "宗太哥手上的另外半封信。\n拱橋橋頭畫了一個叉。"),
      "hans": ("河的地图", "宗太哥手上的另外半封信。\n拱桥桥头画了一个叉。")}),
    (107, "coin_purse.png",
     {"ja": ("寄付金の巾着", "灯籠流しの寄付金が入った巾着。\n太鼓橋の石段の下、草むらの中で見つかった。"),
      "hant": ("捐款錢袋", "裝著放水燈捐款的錢袋。\n在拱橋石階下的草叢裡找到的。"),
      "hans": ("捐款钱袋", "装着放河灯捐款的钱袋。\n在拱桥石阶下的草丛里找到的。")}),
    (108, "quill.png",
     {"ja": ("羽根ペン", "灯里の新しい羽根ペン。\n事件の記録は、これで取ると決めている。"),
      "hant": ("羽毛筆", "燈里的新羽毛筆。\n她決定用它來寫案件紀錄。"),
      "hans": ("羽毛笔", "灯里的新羽毛笔。\n她决定用它来写案件记录。")}),
]

ITEMS += [
    (111, "teacup.png",
     {"ja": ("墨の入った湯のみ", "宗太さんに出した湯のみ。\nお茶に墨がまじって、黒くにごっている。だれかがここでペン先を洗ったらしい。"),
      "hant": ("有墨的茶杯", "倒給宗太哥的茶杯。\n茶裡混進了墨，變得又黑又濁。好像有人在這裡洗過筆尖。"),
      "hans": ("有墨的茶杯", "倒给宗太哥的茶杯。\n茶里混进了墨，变得又黑又浊。好像有人在这里洗过笔尖。")}),
    (112, "letter.png",
     {"ja": ("書きかけの手紙", "くずかごの中の、丸められた手紙。\n「お菊さんへ　灯籠流しの夜は」で終わっている。墨はまだ新しい。"),
      "hant": ("寫到一半的信", "紙簍裡揉成一團的信。\n寫到「給阿菊姐　放水燈那晚」就停了。墨跡還很新。"),
      "hans": ("写到一半的信", "纸篓里揉成一团的信。\n写到「给阿菊姐　放河灯那晚」就停了。墨迹还很新。")}),
    (113, "key.png",
     {"ja": ("蔵の鍵", "お菊さんが一晩じゅう持っていた菊屋の蔵の鍵。\n雨がやむまで、蔵で灯籠を数えていたという。"),
      "hant": ("倉庫的鑰匙", "阿菊姐整晚帶在身上的菊屋倉庫鑰匙。\n據說雨停之前，她都在倉庫裡數燈籠。"),
      "hans": ("仓库的钥匙", "阿菊姐整晚带在身上的菊屋仓库钥匙。\n据说雨停之前，她都在仓库里数灯笼。")}),
]

def items(lang):
    out = []
    for no, image, texts in ITEMS:
        name, description = texts[lang]
        if lang != "ja":
            name, description = zh_fix(name), zh_fix(description)
        out.append({"No": no, "Name": name, "Image": image, "ImageDetail": image, "Description": description})
    return {"Items": out + escape101.items(lang) + escape201.items(lang)}

def audio(content_dir):
    se = sorted(f[:-4] for f in os.listdir(os.path.join(content_dir, "sounds/se")) if f.endswith(".ogg"))
    return {
        "BGM": {
            "title": ["sounds/bgm/title", 7.0588],
            "mystery": ["sounds/bgm/mystery", 0],
            "teahouse": ["sounds/bgm/teahouse", 4.0],
        },
        "SE": {name: "sounds/se/" + name for name in se},
    }
