from dsl import Scene

def make():
    s = Scene(101, "study.png")
    s.c("comment", "第一章 前編 その一：筆塚探偵事務所、灯籠流しの宵")
    s.c("fadeout", "0")
    s.c("playbgm", "title", "2.0")
    s.c("talkwin", "true", "0", "0")
    s.talk(0, "灯籠町――。\n川沿いに古い家並みがつづく、小さな町。",
              "燈籠町。\n沿著河岸老屋林立的小鎮。",
              "灯笼町。\n沿着河岸老屋林立的小镇。")
    s.talk(0, "日が暮れると、軒先の灯籠に\nいっせいに火が入る。",
              "太陽一下山，屋簷下的燈籠\n便一齊點亮。",
              "太阳一下山，屋檐下的灯笼\n便一齐点亮。")
    s.talk(0, "この町の夜は、[l]\n灯りでできている。",
              "這座小鎮的夜晚，[l]\n是由燈火織成的。",
              "这座小镇的夜晚，[l]\n是由灯火织成的。")
    s.talk(0, "そして今夜は、年に一度の\n[f color=0xffffc060]灯籠流し[f color=0xffffffff]の夜。",
              "而今晚，正是一年一度的\n[f color=0xffffc060]放水燈[f color=0xffffffff]之夜。",
              "而今晚，正是一年一度的\n[f color=0xffffc060]放河灯[f color=0xffffffff]之夜。")
    s.c("fadein", "1.5")
    s.c("charset", "2", "1,2", "0.4")
    s.talk(1, "[cn no=2]、お祭りですよ！\n今夜は灯籠流しなんですから！",
              "[cn no=2]，是祭典喔！\n今晚要放水燈了！",
              "[cn no=2]，是祭典哦！\n今晚要放河灯了！")
    s.c("charset", "1", "2,6", "0.4")
    s.c("charchange", "1")
    s.talk(2, "知っている。[w time=0.3]だから静かなうちに\nこの手紙を読み終えたい。",
              "我知道。[w time=0.3]所以想趁著安靜，\n先把這封信讀完。",
              "我知道。[w time=0.3]所以想趁着安静，\n先把这封信读完。")
    s.c("charchange", "2")
    s.talk(1, "また代筆のお仕事ですか？",
              "又是代筆的工作嗎？",
              "又是代笔的工作吗？")
    s.c("emotion", "2", "question")
    s.c("charchange", "1")
    s.talk(2, "代筆ではない、鑑定だ。[l]\n字を見れば、書いた人間がわかる。",
              "不是代筆，是鑑定。[l]\n看了字，就知道是誰寫的。",
              "不是代笔，是鉴定。[l]\n看了字，就知道是谁写的。")
    s.talk(2, "……と、表の看板にも書いてあるだろう。",
              "……門口的招牌上也這麼寫著吧。",
              "……门口的招牌上也这么写着吧。")
    s.c("charchange", "2")
    s.talk(1, "あの看板の字、先生が書いたんですよね。\nちょっと曲がってますけど。",
              "那塊招牌是老師親手寫的吧？\n雖然字有點歪。",
              "那块招牌是老师亲手写的吧？\n虽然字有点歪。")
    s.c("emotion", "1", "sweat")
    s.c("charset", "1", "2,11", "0")
    s.talk(2, "[shake target=chara num=1 count=2]……曲がっていない。\nあれは味だ。",
              "[shake target=chara num=1 count=2]……沒有歪。\n那叫韻味。",
              "[shake target=chara num=1 count=2]……没有歪。\n那叫韵味。")
    s.c("charset", "1", "2,1", "0")
    s.talk(2, "それより[c no=1]くん、\nその包みは何だ。",
              "話說回來，[c no=1]，\n妳手上那包是什麼？",
              "话说回来，[c no=1]，\n你手上那包是什么？")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.talk(1, "ふふん。見てください！\n今日から、わたしの相棒です。",
              "嘿嘿，請看！\n從今天起，它就是我的搭檔。",
              "嘿嘿，请看！\n从今天起，它就是我的搭档。")
    s.c("item_get", "108", "5")
    s.c("evidence_get", "108", "3")
    s.c("evidence_button", "true")
    s.talk(1, "新しい羽根ペンです！\n事件の記録は、これで取ります。",
              "新的羽毛筆！\n案件紀錄就交給它了。",
              "新的羽毛笔！\n案件记录就交给它了。")
    s.c("charchange", "1")
    s.talk(2, "事件など、そう毎晩\n起こるものでは[abort time=0.5]――",
              "案子這種東西，哪會每晚\n都發生[abort time=0.5]――",
              "案子这种东西，哪会每晚\n都发生[abort time=0.5]――")
    s.c("playse", "door_open")
    s.talk(("？？？", "？？？", "？？？"),
           "[shake count=3 range=6]筆塚さん！　いらっしゃいますか！",
           "[shake count=3 range=6]筆塚先生！請問您在嗎！",
           "[shake count=3 range=6]笔冢先生！请问您在吗！", "woman01")
    s.c("emotion", "2", "surprise")
    s.c("emotion", "1", "surprise")
    s.c("charset", "0", "3,5", "0.3")
    s.c("charchange", "0")
    s.talk(3, "よかった、いらした……！\n大変なの、お祭りのお金が……！",
              "太好了，您在……！\n不好了，祭典的錢……！",
              "太好了，您在……！\n不好了，祭典的钱……！")
    s.c("charchange", "2")
    s.c("charset", "2", "1,3", "0")
    s.talk(1, "[cn no=3]！？\n落ち着いてください、どうしたんですか？",
              "[cn no=3]？\n請冷靜一點，發生什麼事了？",
              "[cn no=3]？\n请冷静一点，发生什么事了？")
    s.c("charchange", "0")
    s.talk(3, "うちの店で預かっていた、\n灯籠流しの寄付金が……[w time=0.5]消えたの。",
              "寄放在我店裡的\n放水燈捐款……[w time=0.5]不見了。",
              "寄放在我店里的\n放河灯捐款……[w time=0.5]不见了。")
    s.talk(3, "一番灯籠を流す五つ半まで、\nもう一刻もないのに……。",
              "離亥時放第一盞燈籠，\n只剩不到一個時辰了……",
              "离亥时放第一盏灯笼，\n只剩不到一个时辰了……")
    s.c("charchange", "1")
    s.c("charset", "1", "2,6", "0")
    s.talk(2, "……寄付金の管理は、どなたが？",
              "……捐款是由誰保管的？",
              "……捐款是由谁保管的？")
    s.c("charchange", "0")
    s.talk(3, "わたしです。\n町内の会計をまかされているの。",
              "是我。\n我負責管町裡的帳。",
              "是我。\n我负责管镇里的账。")
    s.c("charchange", "1")
    s.c("charset", "1", "2,1", "0")
    s.talk(2, "わかりました。\n現場を見せてください。",
              "明白了。\n請讓我看看現場。",
              "明白了。\n请让我看看现场。")
    s.talk(2, "[c no=1]くん、出かけるぞ。\nその羽根ペンの出番だ。",
              "[c no=1]，出門了。\n輪到那支羽毛筆上場了。",
              "[c no=1]，出门了。\n轮到那支羽毛笔上场了。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.talk(1, "[jump num=2 height=30 count=2 time=0.4]はいっ！",
              "[jump num=2 height=30 count=2 time=0.4]是！",
              "[jump num=2 height=30 count=2 time=0.4]是！")
    s.c("save", "P101_1")
    s.c("charend_all", "0.3")
    s.c("fadeout", "0.8")
    s.c("bgset", "street_night.png")
    s.c("playbgm", "mystery", "1.0")
    s.c("bgeffect_set", "EmberParticle.plist", "0,-560", "0")
    s.c("fadein", "0.8")
    s.c("playse", "footsteps")
    s.talk(0, "灯籠の並ぶ通りを、\n三人で急ぐ。",
              "三人沿著燈籠林立的街道\n快步前行。",
              "三人沿着灯笼林立的街道\n快步前行。")
    s.c("charset", "2", "1,6", "0.3")
    s.talk(1, "[f color=0xffb8d0ff]（寄付金……町のみんなが\n少しずつ出しあったお金だ）",
              "[f color=0xffb8d0ff]（捐款……那是鎮上大家\n一點一點湊出來的錢）",
              "[f color=0xffb8d0ff]（捐款……那是镇上大家\n一点一点凑出来的钱）")
    s.talk(1, "[f color=0xffb8d0ff]（ろうそくも、舟の借り賃も、\nぜんぶあのお金から……）",
              "[f color=0xffb8d0ff]（蠟燭也好，租船的錢也好，\n全都靠那筆錢……）",
              "[f color=0xffb8d0ff]（蜡烛也好，租船的钱也好，\n全都靠那笔钱……）")
    s.c("charset", "1", "2,1", "0.3")
    s.c("charchange", "1")
    s.talk(2, "[c no=1]くん。[w time=0.3]顔がこわいぞ。",
              "[c no=1]。[w time=0.3]妳的表情好可怕。",
              "[c no=1]。[w time=0.3]你的表情好可怕。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,5", "0")
    s.talk(1, "だって、お祭りが\nなくなっちゃったら……。",
              "可是，萬一祭典\n辦不成的話……",
              "可是，万一祭典\n办不成的话……")
    s.c("charchange", "1")
    s.talk(2, "なくならない。[l]\nそのために、僕らが行く。",
              "不會辦不成的。[l]\n所以我們才要去。",
              "不会办不成的。[l]\n所以我们才要去。")
    s.c("charchange", "2")
    s.c("charset", "2", "1,2", "0")
    s.c("emotion", "2", "note")
    s.talk(1, "……はい！",
              "……嗯！",
              "……嗯！")
    s.c("bgeffect_end", "0")
    s.c("charend_all", "0.3")
    s.c("talkwin", "false")
    s.c("goto_scene", "102", "2", "1.0", "0xff000000")
    return s
