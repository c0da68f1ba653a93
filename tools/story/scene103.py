from dsl import Scene

def make():
    s = Scene(103, "riverside.png")
    s.c("comment", "第一章 前編 その三：川べりの太鼓橋")
    s.c("playbgm", "mystery", "1.0")
    s.c("bgeffect_set", "EmberParticle.plist", "0,-560", "0")
    s.c("playse", "footsteps")
    s.talk(0, "川べり。\n太鼓橋の下を、黒い水が流れていく。",
              "河邊。\n漆黑的河水從拱橋下流過。",
              "河边。\n漆黑的河水从拱桥下流过。")
    s.c("charset", "2", "1,1", "0.3")
    s.c("charset", "1", "2,1", "0.3")
    s.c("charchange", "2")
    s.talk(1, "あっ、[cn no=2]！\n橋のたもとに、誰か……！",
              "啊，[cn no=2]！\n橋頭那裡有人……！",
              "啊，[cn no=2]！\n桥头那里有人……！")
    s.c("charset", "0", "4,5", "0.4")
    s.c("charchange", "0")
    s.talk(4, "……[w time=0.5]探偵さんか。",
              "……[w time=0.5]是偵探啊。",
              "……[w time=0.5]是侦探啊。")
    s.c("charchange", "1")
    s.talk(2, "[cf no=4]さんですね。\n菊屋の寄付金のことで、少し。",
              "您是[cf no=4]吧。\n關於菊屋的捐款，想請教一下。",
              "您是[cf no=4]吧。\n关于菊屋的捐款，想请教一下。")
    s.c("charchange", "0")
    s.c("charset", "0", "4,3", "0")
    s.talk(4, "[shake]寄付金？\nなんのことだ。",
              "[shake]捐款？\n什麼意思？",
              "[shake]捐款？\n什么意思？")
    s.c("charchange", "2")
    s.talk(1, "菊屋さんで、お祭りのお金が\nなくなったんです。",
              "菊屋的祭典捐款\n不見了。",
              "菊屋的祭典捐款\n不见了。")
    s.talk(1, "宗太さん、そのすぐあとに\nお店を出ましたよね？",
              "宗太哥，你就是在那之後\n離開店裡的吧？",
              "宗太哥，你就是在那之后\n离开店里的吧？")
    s.c("charchange", "0")
    s.c("charset", "0", "4,11", "0")
    s.c("charstop", "0")
    s.talk(4, "お、おれは……[w time=0.4]\nちがう、おれは盗ってない！",
              "我、我……[w time=0.4]\n不是，我沒有偷！",
              "我、我……[w time=0.4]\n不是，我没有偷！")
    s.c("charset", "0", "4,5", "0")
    s.c("charchange", "1")
    s.talk(2, "では、なぜ急いで店を？",
              "那麼，您為什麼急著離開？",
              "那么，您为什么急着离开？")
    s.c("charchange", "0")
    s.talk(4, "……呼び出されたんだ。\nこの地図に。",
              "……我是被叫出來的。\n被這張地圖。",
              "……我是被叫出来的。\n被这张地图。")
    s.c("picset", "1", "river_map.png", "0.3", "0,120,1")
    s.c("charchange", "2")
    s.talk(1, "川の地図……\n橋のところに、バツ印がついてる。",
              "河的地圖……\n橋那裡畫了一個叉。",
              "河的地图……\n桥那里画了一个叉。")
    s.talk(1, "あれ？　この紙のちぎれ目……。",
              "咦？這張紙的撕口……",
              "咦？这张纸的撕口……")
    s.c("picend", "1", "0.3")
    s.c("item_get", "106", "5")
    s.c("evidence_get", "106", "3")
    s.c("playse", "kiduki")
    s.talk(1, "[flash]あの手紙の、\n残り半分です！",
              "[flash]是那封信的\n另一半！",
              "[flash]是那封信的\n另一半！")
    s.c("charchange", "1")
    s.talk(2, "ふむ。二つ合わせれば、\n一通の手紙になるわけだ。",
              "嗯。兩張合起來，\n就是一封完整的信了。",
              "嗯。两张合起来，\n就是一封完整的信了。")
    s.talk(2, "ところで、宗太さん。\nその灯籠は？",
              "對了，宗太哥。\n那盞燈籠是？",
              "对了，宗太哥。\n那盏灯笼是？")
    s.c("charchange", "0")
    s.talk(4, "一番灯籠だ。\n橋の石段で転んで……このざまだ。",
              "是第一盞燈籠。\n在橋的石階上摔了一跤……就成這樣了。",
              "是第一盏灯笼。\n在桥的石阶上摔了一跤……就成这样了。")
    s.c("item_get", "104", "5")
    s.c("evidence_get", "104", "3")
    s.c("charchange", "2")
    s.talk(1, "底の紙が、\n大きく破れてますね……。",
              "底部的紙\n破了一個大洞呢……",
              "底部的纸\n破了一个大洞呢……")
    s.c("charchange", "1")
    s.c("charset", "1", "2,6", "0")
    s.talk(2, "見ろ、[c no=1]くん。\n紙が、内側から外へ裂けている。",
              "妳看，[c no=1]。\n紙是從裡面往外裂開的。",
              "你看，[c no=1]。\n纸是从里面往外裂开的。")
    s.talk(2, "転んでぶつけただけなら、\n紙は外からへこむはずだ。",
              "如果只是摔倒撞到，\n紙應該是從外面凹進去才對。",
              "如果只是摔倒撞到，\n纸应该是从外面凹进去才对。")
    s.c("charchange", "2")
    s.c("emotion", "2", "question")
    s.talk(1, "内側から……？\nじゃあ、中に重いものが……",
              "從裡面……？\n那麼，裡面裝了什麼重的東西……",
              "从里面……？\n那么，里面装了什么重的东西……")
    s.c("charchange", "0")
    s.talk(4, "中には何も入れていない。\n骨組みだけの灯籠だ。",
              "我什麼都沒放。\n那只是一盞空架子的燈籠。",
              "我什么都没放。\n那只是一盏空架子的灯笼。")
    s.c("save", "P103_1")
    s.c("comment", "ふたつめの選択肢：どこを探すか。柳を先に選ぶと、もう一度選べる")
    s.c("label", "S_MENU")
    s.c("charchange", "2")
    s.talk(1, "[f color=0xffb8d0ff]（このあたりを探してみよう）",
              "[f color=0xffb8d0ff]（在這附近找找看吧）",
              "[f color=0xffb8d0ff]（在这附近找找看吧）")
    s.select(("柳の根もと", "柳樹的樹根旁", "柳树的树根旁", "S_WILLOW", 1021),
             ("石段の下の草むら", "石階下的草叢", "石阶下的草丛", "S_GRASS", 1022))
    s.c("label", "S_WILLOW")
    s.c("save_selected", "1021", "true", "false")
    s.talk(1, "柳の根もとに……\nなにか光ってる。",
              "柳樹根旁……\n有東西在發光。",
              "柳树根旁……\n有东西在发光。")
    s.c("item_get", "105", "5")
    s.c("evidence_get", "105", "3")
    s.c("sw_set", "31", "true")
    s.talk(1, "梅の花の簪……。\nまだ新しいです。",
              "梅花髮簪……\n還很新呢。",
              "梅花发簪……\n还很新呢。")
    s.c("charchange", "0")
    s.c("charset", "0", "4,11", "0")
    s.talk(4, "[shake count=2]そ、それは……！",
              "[shake count=2]那、那個是……！",
              "[shake count=2]那、那个是……！")
    s.c("charset", "0", "4,5", "0")
    s.c("charchange", "1")
    s.talk(2, "……あとで聞きましょう。\n[c no=1]くん、ほかも探してくれ。",
              "……等一下再問吧。\n[c no=1]，再找找別的地方。",
              "……等一下再问吧。\n[c no=1]，再找找别的地方。")
    s.c("goto", "S_MENU")
    s.c("label", "S_GRASS")
    s.c("save_selected", "1022", "true", "false")
    s.c("playse", "footsteps")
    s.talk(1, "石段の下……\n草むらの中に……",
              "石階下……\n草叢裡面……",
              "石阶下……\n草丛里面……")
    s.c("playse", "hirameki")
    s.talk(1, "[shake count=2]ありました！\n巾着です！",
              "[shake count=2]找到了！\n是錢袋！",
              "[shake count=2]找到了！\n是钱袋！")
    s.c("item_get", "107", "5")
    s.c("evidence_get", "107", "3")
    s.c("verts_plus", "story_clues", "1")
    s.c("charchange", "0")
    s.c("charset", "0", "4,3", "0")
    s.talk(4, "な……なんで、\nこんなところに！？",
              "怎……怎麼會\n在這種地方！？",
              "怎……怎么会\n在这种地方！？")
    s.c("charchange", "1")
    s.talk(2, "灯籠の破れ目の、\nちょうど真下だな。",
              "正好就在\n燈籠破洞的正下方。",
              "正好就在\n灯笼破洞的正下方。")
    s.c("charset", "1", "2,2", "0")
    s.talk(2, "[c no=1]くん、お手柄だ。",
              "[c no=1]，立大功了。",
              "[c no=1]，立大功了。")
    s.c("if_sw", "31", "=", "true", "S_LATEPIN")
    s.c("goto", "S_DONE")
    s.c("label", "S_LATEPIN")
    s.c("charchange", "2")
    s.talk(1, "あれ？　柳の根もとにも、\nなにか光って……。",
              "咦？柳樹根旁\n好像也有東西在發光……",
              "咦？柳树根旁\n好像也有东西在发光……")
    s.c("item_get", "105", "5")
    s.c("evidence_get", "105", "3")
    s.c("sw_set", "31", "true")
    s.talk(1, "梅の花の簪……？",
              "梅花髮簪……？",
              "梅花发簪……？")
    s.c("charchange", "0")
    s.c("charset", "0", "4,11", "0")
    s.talk(4, "[shake count=2]そ、それは……！",
              "[shake count=2]那、那個是……！",
              "[shake count=2]那、那个是……！")
    s.c("label", "S_DONE")
    s.c("charset", "0", "4,5", "0")
    s.c("charchange", "1")
    s.c("charset", "1", "2,6", "0")
    s.talk(2, "……これで、ひとつにつながった。",
              "……這樣一來，全都串起來了。",
              "……这样一来，全都串起来了。")
    s.c("playse", "hirameki")
    s.c("screenset", "0.15", "0xffffffff")
    s.c("screenend", "0.4")
    s.c("charzoom", "1", "1.1", "0.2")
    s.talk(2, "菊屋へ戻ろう。\n[cn no=3]にも聞いてもらう。",
              "回菊屋吧。\n也要讓[cn no=3]聽聽。",
              "回菊屋吧。\n也要让[cn no=3]听听。")
    s.c("charzoom", "1", "0.9091", "0.2")
    s.c("charchange", "2")
    s.c("charset", "2", "1,3", "0")
    s.talk(1, "えっ、もう謎が解けたんですか？",
              "咦，謎題已經解開了嗎？",
              "咦，谜题已经解开了吗？")
    s.c("charchange", "1")
    s.c("charset", "1", "2,2", "0")
    s.talk(2, "解くのは、[w time=0.4]君だよ。",
              "要解開它的，[w time=0.4]是妳喔。",
              "要解开它的，[w time=0.4]是你哦。")
    s.c("emotion", "2", "surprise")
    s.c("save", "P103_2")
    s.c("bgeffect_end", "0")
    s.c("charend_all", "0.4")
    s.c("talkwin", "false")
    s.c("goto_scene", "104", "1", "1.0", "0xff000000")
    return s
