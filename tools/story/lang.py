from dsl import zh_fix
# The language files: every text and image key the game looks up.
FONTS = {"ja": "ipag.ttf", "hant": "DroidSansFallbackFull.ttf", "hans": "DroidSansFallbackFull.ttf"}

TEXT = {
    # indicators and story player
    "saving": ("保存中...", "儲存中……", "保存中……"),
    "saved": ("保存完了", "儲存完成", "保存完成"),
    # a save that could not be written (told once per failing stretch)
    "save_failed": ("進行状況を保存できませんでした。\n前回のセーブデータはそのまま残っています。",
                    "無法儲存遊戲進度。\n先前的存檔仍完整保留。",
                    "无法保存游戏进度。\n之前的存档仍完整保留。"),
    "loading": ("読み込み中...", "讀取中……", "读取中……"),
    "novel_log_title": ("バックログ", "對話紀錄", "对话记录"),
    "novel_confirm_skip": ("次のシーンまでスキップしますか？", "要跳到下一個場景嗎？", "要跳到下一个场景吗？"),
    # saves that could not be read, and a save point a scene no longer has
    "title_save_damaged": ("セーブデータを読み込めませんでした。\n%s として保管し、新しくゲームを始めます。",
                           # The Chinese font has no Latin letters: these leave out the file's name.
                           "無法讀取存檔。\n已另行保管，將開始新的遊戲。",
                           "无法读取存档。\n已另行保管，将开始新的游戏。"),
    "title_save_damaged_kept": ("セーブデータを読み込めませんでした。\nファイルはそのまま残し、新しくゲームを始めます。",
                                "無法讀取存檔。\n檔案保持原樣，將開始新的遊戲。",
                                "无法读取存档。\n文件保持原样，将开始新的游戏。"),
    "novel_restart_scene": ("セーブした場所が見つからないため、\nこのシーンの最初から始めます。",
                            "找不到存檔的位置，\n將從這個場景的開頭開始。",
                            "找不到存档的位置，\n将从这个场景的开头开始。"),
    # a saved part that this build has no scene for
    "loading_no_next_scene": ("この続きはまだ遊べません。\nタイトルに戻ります。",
                              "接下來的內容尚無法遊玩。\n將返回標題畫面。",
                              "接下来的内容尚无法游玩。\n将返回标题画面。"),
    # dialogs
    "confirm_yes": ("はい", "是", "是"),
    "confirm_no": ("いいえ", "否", "否"),
    "dialog_ok": ("OK", "確定", "确定"),
    "dialog_close": ("閉じる", "關閉", "关闭"),
    "confirm_back_title": ("タイトルに戻りますか？", "要回到標題畫面嗎？", "要回到标题画面吗？"),
    "confirm_exit_game": ("ゲームを終了しますか？", "要結束遊戲嗎？", "要结束游戏吗？"),
    "config_title": ("設定", "設定", "设置"),
    "config_bgm": ("BGM", "背景音樂", "背景音乐"),
    "config_se": ("効果音", "音效", "音效"),
    "config_voice": ("ボイス", "語音", "语音"),
    "config_performance": ("なめらか表示（60fps）", "流暢顯示（每秒60格）", "流畅显示（每秒60帧）"),
    "config_flash": ("フラッシュ演出を抑える", "減少閃光效果", "减少闪光效果"),
    "info_title": ("ゲーム情報", "遊戲資訊", "游戏信息"),
    "info_other_game": ("その他のゲーム", "其他遊戲", "其他游戏"),
    "info_Quindle": ("Quindle", "Quindle", "Quindle"),
    "info_Pelmora": ("Pelmora", "Pelmora", "Pelmora"),
    "review_dialog_default": (
        "クリアおめでとうございます！\n\nゲームはお楽しみいただけたでしょうか？\n\nよろしければレビューで応援していただけると、開発者の励みになります！",
        "恭喜破關！\n\n您玩得還開心嗎？\n\n如果願意留下評論支持我們，將是開發者最大的鼓勵！",
        "恭喜通关！\n\n您玩得还开心吗？\n\n如果愿意留下评论支持我们，将是开发者最大的鼓励！"),
    "review_dialog_yes": ("いいよ", "好啊", "好啊"),
    "review_dialog_no": ("結構です", "不用了", "不用了"),
    # title
    "info_ver": ("Ver.", "版本 ", "版本 "),
    "chapter_confirm": (
        "このチャプターから始めます。\n\n※チャプター途中のセーブデータはリセットされます。",
        "將從這個章節開始。\n\n＊章節中途的存檔將會重置。",
        "将从这个章节开始。\n\n＊章节中途的存档将会重置。"),
    "chapter_unlock1": ("第三章 が\n解放されました", "第三章\n已解鎖", "第三章\n已解锁"),
    "chapter_unlock2": ("第四章 が\n解放されました", "第四章\n已解鎖", "第四章\n已解锁"),
    "chapter_unlock3": ("第五章 が\n解放されました", "第五章\n已解鎖", "第五章\n已解锁"),
    "chapter_unlock4": ("エピローグ が\n解放されました", "尾聲\n已解鎖", "尾声\n已解锁"),
    # story scene menu, evidence file, debate, lives
    "menu_title": ("メニュー", "選單", "菜单"),
    "menu_config": ("設定", "設定", "设置"),
    "menu_help_discussion": ("議論方法", "辯論方法", "辩论方法"),
    "menu_help_game": ("遊び方", "玩法說明", "玩法说明"),
    "menu_back_title": ("タイトルへ", "回到標題", "回到标题"),
    # the escape rooms
    "game_item_title": ("アイテム", "道具", "道具"),
    "game_memo_title": ("メモ", "筆記", "笔记"),
    "tutorial_page_next": ("次へ", "下一頁", "下一页"),
    "tutorial_page_back": ("前へ", "上一頁", "上一页"),
    "escape_view_missing": ("この部屋を表示できません。\nタイトルに戻ります。", "無法顯示這個房間。\n將回到標題畫面。",
                            "无法显示这个房间。\n将回到标题画面。"),
    "novel_evidence_tab1": ("手がかり", "線索", "线索"),
    "novel_evidence_tab2": ("人物", "人物", "人物"),
    "novel_evidence_tab3": ("場所", "地點", "地点"),
    "novel_evidence_tab4": ("記録", "紀錄", "记录"),
    "novel_evidence_tab5": ("証拠品", "證物", "证物"),
    "novel_evidence_zoom": ("拡大", "放大", "放大"),
    "novel_evidence_esc": ("脱出のルール", "脫逃規則", "逃脱规则"),
    "novel_evidence_detective": ("推理のルール", "推理規則", "推理规则"),
    "novel_evidence_detail": ("くわしく", "詳細", "详细"),
    "life_unlimited": ("ライフ無制限", "生命無限", "生命无限"),
    "life_gameover": ("ライフがなくなりました", "生命用完了", "生命用完了"),
    "life_dialog_recover": ("ライフを回復", "恢復生命", "恢复生命"),
    "life_recover_close": ("再開する", "繼續遊戲", "继续游戏"),
    "life_recover_video": ("ハートを回復する", "恢復愛心", "恢复爱心"),
    "tutorial_novel_title": ("遊び方", "玩法說明", "玩法说明"),
    "tutorial_page_next": ("次へ", "下一頁", "下一页"),
    "tutorial_page_back": ("戻る", "上一頁", "上一页"),
    # escape scene
    "game_confirm_hint": ("ヒントを見ますか？", "要看提示嗎？", "要看提示吗？"),
    "game_item_title": ("持ち物", "持有物品", "持有物品"),
    "game_memo_title": ("メモ", "筆記", "笔记"),
    "game_mystery5_block1": ("妙な空間だわ……", "這裡有個奇怪的空隙……", "这里有个奇怪的空隙……"),
    "game_mystery5_block2": ("一度、レンガを外そう", "先把磚塊拿下來吧", "先把砖块拿下来吧"),
    "game_mystery5_memo": ("ここにメモを残せます", "可以在這裡留下筆記", "可以在这里留下笔记"),
    # ending credits (panel 0 is the logo)
    "ending_title1": ("シナリオ", "劇本", "剧本"),
    "ending_title2": ("グラフィック", "美術", "美术"),
    "ending_title3": ("サウンド", "音樂與音效", "音乐与音效"),
    "ending_title4": ("プログラム", "程式", "程序"),
    "title_chapter_button": ("チャプター選択", "選擇章節", "选择章节"),
    "title_info_button": ("インフォメーション", "遊戲資訊", "游戏信息"),
    "ending_name1": ("灯籠町事件帖 制作室", "燈籠町事件帖 製作室", "灯笼町事件帖 制作室"),
    "ending_name2": ("灯籠町事件帖 制作室", "燈籠町事件帖 製作室", "灯笼町事件帖 制作室"),
    "ending_name3": ("灯籠町事件帖 制作室", "燈籠町事件帖 製作室", "灯笼町事件帖 制作室"),
    "ending_name4": ("灯籠町事件帖 制作室", "燈籠町事件帖 製作室", "灯笼町事件帖 制作室"),
}

# Image keys and the pictures that carry their writing. For Japanese the name is looked up from
# the content root (images/ is a resolution directory); for the other languages under
# lang/<key>/images/, where a missing picture leaves the Japanese one in place.
IMAGE = {
    # the tutorial's pages (tools/art/debate.py draws them)
    **{"tutorial_novel_page%d" % k: "parts/tutorial/tutorial_page%d.png" % k for k in range(1, 9)},
    **{"tutorial_game_page%d" % n: "parts/tutorial/tutorial_game_page%d.png" % n for n in range(1, 6)},
    "title_logo": "parts/title/title_logo.png",
    "title_start": "parts/title/title_touch.png",
    "title_beginning": "parts/title/title_beginning.png",
    "title_continue": "parts/title/title_continue.png",
    "title_chapter_new": "parts/title/title_new.png",
    # chapter select (tools/art/interface.py chapter_select_pictures)
    "title_chapter_title": "parts/title/title_chapter_title.png",
    "title_escape_title": "parts/title/title_escape_title.png",
    "title_mystery_title": "parts/title/title_mystery_title.png",
    "title_ex_episode_title": "parts/title/title_ex_episode_title.png",
    "title_mystery_ep1": "parts/title/title_mystery_ep1.png",
    "title_mystery_ep2": "parts/title/title_mystery_ep2.png",
    "title_mystery_ep3": "parts/title/title_mystery_ep3.png",
    "title_mystery_ep_after": "parts/title/title_mystery_ep_after.png",
    "title_chapter_prologue": "parts/title/title_chapter_prologue.png",
    "title_chapter_epilogue": "parts/title/title_chapter_epilogue.png",
    "footer_text": "parts/common/footer_text.png",
    "novel_menu_top": "parts/novel/novel_menu_top.png",
    "novel_header_menu": "parts/novel/btn_menu.png",
    "novel_header_menu_on": "parts/novel/btn_menu_on.png",
    "novel_menu_skip": "parts/novel/btn_skip.png",
    "novel_menu_skip_disabled": "parts/novel/btn_skip_on.png",
    "novel_menu_log": "parts/novel/btn_log.png",
    "novel_menu_log_disabled": "parts/novel/btn_log_on.png",
    "novel_menu_evidence": "parts/novel/btn_evidence.png",
    "novel_menu_evidence_disabled": "parts/novel/btn_evidence_on.png",
    "novel_criminal_title": "parts/novel/novel_criminal_title.png",
    "novel_evidence_rule1": "parts/argument/argument_rule1_text.png",
    "novel_evidence_rule2": "parts/argument/argument_rule2_text.png",
    "argument_start": "parts/argument/argument_start.png",
    "novel_evidence_title": "parts/novel/novel_evidence_title.png",
    "char_name1": "parts/novel/char_name01.png",
    "char_name2": "parts/novel/char_name02.png",
    "char_name3": "parts/novel/char_name03.png",
    "char_name4": "parts/novel/char_name04.png",
    "game_exchange_other": "parts/game/game_exchange_other.png",
    "game_exchange_display": "parts/game/game_exchange_display.png",
    "game_exchange_request": "parts/game/game_exchange_request.png",
}

def lang_file(lang):
    i = ("ja", "hant", "hans").index(lang)
    body = {
        "Font": FONTS[lang],
        "Text": {k: (v[i] if i == 0 else zh_fix(v[i])) for k, v in TEXT.items()},
        "Image": dict(IMAGE),
        "NovelImageBg": [],
        "NovelImageEvents": [],
        "NovelImagePictures": [],
    }
    if lang != "ja":
        # The Chinese font has no Latin letters, digits, ellipsis or dash: the Japanese font lends them.
        body["FallbackFont"] = "fonts/ipag.ttf"
    return body
