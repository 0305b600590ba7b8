#!/usr/bin/env python3
"""Writes the shop's screens into data/scenes/Game.json: the shop manager, the shop screen, the
purchase pop-up and the payment confirmation sheet. The cards repeat, so they are laid out here
once; run it again after changing a card, it replaces the lines it wrote before."""
import json
import pathlib
import re

SCENE = pathlib.Path(__file__).resolve().parent.parent / "data" / "scenes" / "Game.json"
NAVY, GREY, WHITE, GREEN, GOLD, RED = "#1e3557", "#4a5d73", "#ffffff", "#43a047", "#ffb300", "#e53935"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 1), pivot=None):
    return {"type": "UiRect", "m_AnchorMin": list(anchor), "m_AnchorMax": list(anchor),
            "m_Pivot": list(pivot or anchor), "m_AnchoredPosition": list(pos), "m_Size": list(size)}


def fill():
    return {"type": "UiRect", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Size": [0, 0]}


def img(sprite, color=WHITE, sliced=None, hit=False, **extra):
    c = {"type": "UiImage", "m_Sprite": sprite, "m_Color": color, "m_HitTarget": hit}
    if sliced:
        c.update({"m_Type": "sliced", "m_SliceScale": sliced})
    elif sprite:  # a picture keeps its shape; a plain colour fills its rectangle
        c["m_PreserveAspect"] = True
    c.update(extra)
    return c


def label(text, size, color=NAVY, bold=False, **extra):
    c = {"type": "Label", "m_Text": text, "m_FontSize": size, "m_Color": color, "m_Bold": bold}
    c.update(extra)
    return c


def obj(name, *components, children=None, active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def spot(key, pos, size, icon_size=34, font=22, deps=None):
    """A reward slot: icon on the left, amount on the right. The no-ads slot says what it gives
    instead of an amount."""
    s = {"type": "ShopRewardSpot", "m_UIKey": key, "m_RewardIcon": "./Icon"}
    if key != "NoAd":
        s["m_RewardAmount"] = "./Amount"
    if deps:
        s["m_ActiveDependencies"] = deps
    text = "" if key != "NoAd" else "No adverts"
    return obj(key, rect(pos, size), s, children=[
        obj("Icon", rect((0, 0), (icon_size, icon_size), (0, 0.5)), img("Money")),
        obj("Amount", rect((icon_size + 4, 0), (size[0] - icon_size - 4, size[1]), (0, 0.5)),
            label(text, font, NAVY, True, m_Alignment="left"))])


def buy_button(width, y, price_size=24):
    return obj("Buy", rect((0, y), (width, 46), (0.5, 0)), img("pill", GREEN, 0.5, True), {"type": "Button"}, children=[
        obj("Price", fill(), label("", price_size, WHITE, True, m_OutlineColor=[0, 0, 0, 0.2])),
        obj("Loading", rect((0, 0), (30, 30), (0.5, 0.5)), img("Clock"), active=False)])


def promo(width, top, pos=None, anchor=(0.5, 0)):
    return [obj("Promo", rect(pos or (0, top), (width, 22), anchor), label("", 18, GREY, False), active=False),
            obj("Badge", rect((8, 8), (50, 50), (1, 1)), img("circle", RED), children=[
                obj("Percent", fill(), label("", 16, WHITE, True))], active=False)]


def card_fields(slots, icon=True):
    f = {"m_TitleText": "./Title", "m_Button": "./Buy", "m_PriceBackgroundImg": "./Buy", "m_EnabledPrice": "pill",
         "m_DisabledPrice": "pill", "m_Loading": "./Buy/Loading", "m_DisableImg": "./Disabled",
         "m_ShopRewardSpotsList": ["./Slots/" + s for s in slots], "m_PriceText": "./Buy/Price",
         "m_PromoPrice": "./Promo", "m_ReductionPercent": "./Badge/Percent", "m_ReductionMacaron": "./Badge"}
    if icon:
        f["m_PackIcon"] = "./Icon"
    return f


def small_card(name, pos, kind_icon):
    """A ticket or money slot: icon, amount, price."""
    w, h = 160, 140
    comp = {"type": "ShopPack_Single"}
    comp.update(card_fields(["Main", "NoAd"]))
    return obj(name, rect(pos, (w, h)), img("rounded", WHITE, 0.5), comp, children=[
        obj("Title", rect((0, -6), (w - 12, 24)), label("", 17, GREY, True)),
        obj("Icon", rect((-44, -28), (36, 36)), img(kind_icon)),
        obj("Slots", rect((0, -28), (w, 56)), children=[
            spot("Main", (22, 0), (110, 36), icon_size=0, font=26),
            spot("NoAd", (0, -36), (120, 20), icon_size=20, font=13)]),
        *promo(w - 20, 54),
        buy_button(w - 24, 8, 22),
        obj("Disabled", fill(), img("rounded", "#ffffff99", 0.5), active=False)])


def special_card(name, pos, starter):
    w, h = 255, 214
    comp = {"type": "ShopPack_Single_StarterPack" if starter else "ShopPack_Single", "m_DescText": "./Desc"}
    slots = ["Main", "Second", "Upgrade", "NoAd"] if starter else ["NoAd"]
    comp.update(card_fields(slots))
    if starter:
        comp.update({"m_NoAdRewardSpot": "./Slots/NoAd", "m_NoAdContainer": "./NoAdRibbon"})
    children = [
        obj("Title", rect((0, -8), (w - 50, 30)), label("", 22, NAVY, True)),
        obj("Icon", rect((-92, -42), (48, 48)), img("Gift" if starter else "NoAds")),
        obj("Desc", rect((26, -42), (196, 48)), label("", 14, GREY, False, m_Wrap=True)),
    ]
    if starter:
        children.append(obj("NoAdRibbon", rect((0, 64), (w - 30, 26), (0.5, 0)), img("pill", "#fff3c4", 0.5)))
        children.append(obj("Slots", rect((0, -98), (w, 80)), children=[
            spot("Main", (-62, 0), (120, 28), font=19), spot("Second", (62, 0), (120, 28), font=19),
            spot("Upgrade", (-62, -30), (120, 28), font=19), spot("NoAd", (62, -30), (120, 28), font=15)]))
    else:
        children.append(obj("Slots", rect((0, -104), (w, 40)), children=[spot("NoAd", (0, 0), (150, 34), font=18)]))
    children += promo(80, 0, pos=(-8, 22), anchor=(1, 0))
    children.append(obj("Buy", rect((12, 10), (150, 46), (0, 0)), img("pill", GREEN, 0.5, True), {"type": "Button"}, children=[
        obj("Price", fill(), label("", 24, WHITE, True, m_OutlineColor=[0, 0, 0, 0.2])),
        obj("Loading", rect((0, 0), (30, 30), (0.5, 0.5)), img("Clock"), active=False)]))
    children.append(obj("Disabled", fill(), img("rounded", "#ffffff99", 0.5), active=False))
    return obj(name, rect(pos, (w, h)), img("rounded", "#fff8e1" if starter else WHITE, 0.5), comp, children=children)


def daily_cell(i, x):
    return obj(f"Day{i + 1}", rect((x, -34), (64, 96)), img("rounded", "#eef3fb", 0.5), {
        "type": "DailyReward", "m_DotColorImage": "./Dot", "m_Fill": "./Fill", "m_Checkmark": "./Check",
        "m_RewardIcon": "./Icon", "m_RewardDesc": "./Amount", "m_DotPulse": "./Dot", "m_RewardEffect": "./Glow",
        "m_DotValidatedColor": GREEN, "m_DotClaimableColor": GOLD, "m_DotNextColor": "#b0bccb"}, children=[
        obj("Fill", fill(), img("rounded", "#c8e6c9", 0.5, m_FillMethod="vertical", m_FillAmount=0)),
        obj("Glow", rect((0, 0), (70, 70), (0.5, 0.5)), img("Sparkles", "#ffffffaa"), active=False),
        obj("Day", rect((0, -2), (60, 18)), label(f"Day {i + 1}", 13, GREY, True)),
        obj("Icon", rect((0, -20), (34, 34)), img("Money")),
        obj("Amount", rect((0, -56), (62, 20)), label("", 15, NAVY, True)),
        obj("Dot", rect((0, 6), (14, 14), (0.5, 0)), img("circle", "#b0bccb"),
            {"type": "Pulse", "m_PulseDuration": 0.8, "m_PulseFactor": 1.5, "m_PulseCurve": "pulse"}),
        obj("Check", rect((20, -4), (22, 22)), img("check", GREEN), active=False)])


def shop_view():
    cells = [daily_cell(i, -216 + 72 * i) for i in range(7)]
    daily = obj("Daily", rect((0, -72), (520, 200)), img("rounded", WHITE, 0.5), children=[
        obj("Title", rect((-150, -6), (200, 28)), label("Daily reward", 22, NAVY, True, m_Alignment="left")),
        *cells,
        obj("Claim", rect((0, 10), (260, 52), (0.5, 0)), img("pill", GREEN, 0.5, True), {"type": "Button"}, children=[
            obj("ClaimText", fill(), label("Claim!", 26, WHITE, True, m_OutlineColor=[0, 0, 0, 0.2])),
            obj("Timer", fill(), label("", 24, WHITE, True), active=False),
            obj("Badge", rect((4, 4), (24, 24), (1, 1)), img("circle", RED), active=False),
            obj("Arrow", rect((0, 56), (48, 48), (0.5, 0)), img("arrow", GOLD), active=False)])])
    tickets = [small_card(f"Tickets{i + 1}", (-172 + 172 * i, -612), "RVTicket") for i in range(3)]
    # Five money slots: three in a row, then two centred under them (kept inside 960).
    money = []
    for i in range(5):
        x = -172 + 172 * i if i < 3 else -86 + 172 * (i - 3)
        y = -786
        money.append(small_card(f"Money{i + 1}", (x, y), "Money"))
    comp = {"type": "ShopView", "m_LayerIndex": 4, "m_FadeInDuration": 0.25, "m_FadeOutDuration": 0.2,
            "m_BackButton": "./Header/Close", "m_CloseButton": "./Header/Close",
            "m_SpecialPacksTitle": "./SpecialTitle", "m_StarterPack": "./StarterPack", "m_NoAdsPack": "./NoAdsPack",
            "m_VIPPack": "./VIP", "m_RVTicketsPacks": [f"./Tickets{i + 1}" for i in range(3)],
            "m_MoneyPacks": [f"./Money{i + 1}" for i in range(5)],
            "m_DailyRewards": [f"./Daily/Day{i + 1}" for i in range(7)],
            "m_DailyRewardClaimButton": "./Daily/Claim", "m_DailyRewardClaimText": "./Daily/Claim/ClaimText",
            "m_DailyRewardTimerText": "./Daily/Claim/Timer", "m_DailyRewardNotifGo": "./Daily/Claim/Badge",
            "m_DailyRewardButtonImage": "./Daily/Claim", "m_DailyRewardButtonClaimableSprite": "pill",
            "m_DailyRewardButtonTimerSprite": "pill", "m_TutoArrowDailyRewardButton": "./Daily/Claim/Arrow",
            "m_Offset": [0.0008, 0.0005], "m_Motif": "./Motif"}
    children = [
        obj("Background", fill(), img("", "#1d2b50", None, True)),
        obj("Motif", fill(), img("Star", "#ffffff14", None, False, m_PreserveAspect=False, m_Tiling=[6, 11])),
        obj("Header", rect((0, 0), (540, 64)), children=[
            obj("Title", rect((0, -10), (300, 44)), label("Shop", 34, WHITE, True, m_OutlineColor=[0, 0, 0, 0.25])),
            obj("Close", rect((-10, -10), (48, 48), (1, 1)), img("circle", WHITE, None, True), {"type": "Button"}, children=[
                obj("Icon", rect((0, 0), (26, 26), (0.5, 0.5)), img("cross", NAVY))])]),
        daily,
        obj("SpecialTitle", rect((0, -278), (500, 26)), label("Special offers", 20, WHITE, True, m_Alignment="left")),
        special_card("StarterPack", (-130, -304), True),
        special_card("NoAdsPack", (130, -304), False),
        obj("VIP", rect((0, -526), (520, 56)), img("pill", GOLD, 0.5, True), {"type": "Button"},
            {"type": "Shop_Subscription", "m_Loading": "./Loading", "m_VIPPackButton": "."}, children=[
            obj("Icon", rect((18, 0), (40, 40), (0, 0.5)), img("Crown")),
            obj("Text", rect((0, 0), (380, 44), (0.5, 0.5)), label("VIP: hoverboard, endless bag, daily tickets", 18, NAVY, True)),
            obj("Loading", rect((-16, 0), (30, 30), (1, 0.5)), img("Clock"), active=False)]),
        obj("TicketsTitle", rect((0, -584), (500, 26)), label("Tickets", 20, WHITE, True, m_Alignment="left")),
        *tickets,
        obj("MoneyTitle", rect((0, -756), (500, 26)), label("Coins", 20, WHITE, True, m_Alignment="left")),
    ]
    # The coin cards are shorter so that five fit below the tickets.
    for card in money:
        card["components"][0]["m_Size"] = [160, 80]
        for child in card["children"]:
            if child["name"] == "Slots":
                child["components"][0]["m_AnchoredPosition"] = [-20, -6]
                child["components"][0]["m_Size"] = [160, 30]
                child["children"] = [spot("Main", (22, 0), (100, 28), icon_size=0, font=20),
                                     spot("NoAd", (60, 0), (40, 22), icon_size=20, font=1)]
            if child["name"] == "Icon":
                child["components"][0].update({"m_AnchoredPosition": [-52, -6], "m_Size": [28, 28]})
            if child["name"] == "Title":
                child["active"] = False
            # The price on the left, the crossed-out price of a promotion beside it.
            if child["name"] == "Buy":
                child["components"][0].update({"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                               "m_AnchoredPosition": [8, 6], "m_Size": [100, 38]})
            if child["name"] == "Promo":
                child["components"][0].update({"m_AnchorMin": [1, 0], "m_AnchorMax": [1, 0], "m_Pivot": [1, 0],
                                               "m_AnchoredPosition": [-4, 14], "m_Size": [46, 20]})
                child["components"][1]["m_FontSize"] = 15
    money[3]["components"][0]["m_AnchoredPosition"][1] = -874
    money[4]["components"][0]["m_AnchoredPosition"][1] = -874
    children += money
    return obj("ShopView", {"type": "Canvas", "m_SortOrder": 35}, {"type": "UiRect"}, {"type": "HitTester"},
               {"type": "Fader"}, comp, children=children)


def popup_view():
    vip_buttons = []
    for i, days in enumerate(["7 days", "30 days", "365 days"]):
        vip_buttons.append(obj(f"Option{i + 1}", rect((-140 + 140 * i, 130), (128, 92), (0.5, 0)),
                               img("rounded", GOLD, 0.5, True), {"type": "Button"}, children=[
            obj("Days", rect((0, -8), (120, 30)), label(days, 22, NAVY, True)),
            obj("Price", rect((0, 10), (120, 30), (0.5, 0)), label("", 22, WHITE, True, m_OutlineColor=[0, 0, 0, 0.2])),
            obj("Disabled", fill(), img("rounded", "#ffffff99", 0.5), active=False)]))
    vip = obj("VIPPack", fill(), {"type": "ShopPack_Subscription", "m_TitleText": "./Title", "m_DescText": "./Desc",
                                   "m_ShopRewardSpotsList": ["./Slots/Main", "./Slots/Second"],
                                   "m_SubscriptionButton": [{"m_Price": f"./Option{i + 1}/Price", "m_Button": f"./Option{i + 1}",
                                                             "m_DisableGO": f"./Option{i + 1}/Disabled"} for i in range(3)],
                                   "m_PrivacyButton": "./Privacy", "m_TermsButton": "./Terms"}, children=[
        obj("Title", rect((0, -24), (400, 44)), label("", 34, NAVY, True)),
        obj("Icon", rect((0, -76), (90, 90)), img("Crown")),
        obj("Desc", rect((0, -176), (400, 70)), label("", 20, GREY, False, m_Wrap=True)),
        obj("Slots", rect((0, -256), (440, 80)), children=[
            spot("Main", (0, 0), (360, 34), font=19), spot("Second", (0, -40), (360, 34), font=19)]),
        *vip_buttons,
        obj("Privacy", rect((-100, 80), (180, 30), (0.5, 0)), {"type": "Button"}, children=[
            obj("Text", fill(), label("Privacy policy", 16, "#3b6fd1", False, m_HitTarget=True))]),
        obj("Terms", rect((100, 80), (180, 30), (0.5, 0)), {"type": "Button"}, children=[
            obj("Text", fill(), label("Terms of use", 16, "#3b6fd1", False, m_HitTarget=True))])], active=False)

    def big_card(name, starter):
        comp = {"type": "ShopPack_Single_StarterPack" if starter else "ShopPack_Single", "m_TitleText": "./Title",
                "m_DescText": "./Desc", "m_PackIcon": "./Icon",
                "m_PromoPrice": "./Promo", "m_ReductionPercent": "./Badge/Percent", "m_ReductionMacaron": "./Badge",
                "m_ShopRewardSpotsList": ["./Slots/" + s for s in (["Main", "Second", "Upgrade", "NoAd"] if starter else ["NoAd"])]}
        if starter:
            comp.update({"m_NoAdRewardSpot": "./Slots/NoAd", "m_NoAdContainer": "./Slots/NoAdRibbon"})
        slots = [spot("Main", (-100, 0), (190, 40), 36, 24), spot("Second", (100, 0), (190, 40), 36, 24),
                 spot("Upgrade", (-100, -50), (190, 40), 36, 22),
                 obj("NoAdRibbon", rect((100, -50), (196, 44)), img("pill", "#fff3c4", 0.5)),
                 spot("NoAd", (100, -52), (190, 40), 36, 18)] if starter else [spot("NoAd", (0, 0), (260, 44), 40, 22)]
        return obj(name, fill(), comp, children=[
            obj("Title", rect((0, -24), (400, 44)), label("", 34, NAVY, True)),
            obj("Icon", rect((0, -76), (100, 100)), img("Gift" if starter else "NoAds")),
            obj("Desc", rect((0, -186), (400, 60)), label("", 20, GREY, False, m_Wrap=True)),
            obj("Slots", rect((0, -262), (440, 100)), children=slots),
            obj("Promo", rect((0, 110), (200, 26), (0.5, 0)), label("", 20, GREY, False), active=False),
            obj("Badge", rect((16, -16), (70, 70), (0, 1)), img("circle", RED), children=[
                obj("Percent", fill(), label("", 22, WHITE, True))], active=False)], active=False)

    comp = {"type": "IAPPopUpView", "m_LayerIndex": 5, "m_FadeInDuration": 0.25, "m_FadeOutDuration": 0.2,
            "m_BackButton": "./Panel/Close", "m_NoAdPack": "./Panel/NoAdPack", "m_StarterPack": "./Panel/StarterPack",
            "m_VIPPack": "./Panel/VIPPack", "m_BuyButton": "./Panel/Buy", "m_CloseButton": "./Panel/Close",
            "m_BuyPriceText": "./Panel/Buy/Price"}
    return obj("IAPPopUpView", {"type": "Canvas", "m_SortOrder": 42}, {"type": "UiRect"}, {"type": "HitTester"},
               {"type": "Fader"}, comp, children=[
        obj("Dim", fill(), img("", [0.04, 0.07, 0.15, 0.6], None, True)),
        obj("Panel", rect((0, 0), (480, 600), (0.5, 0.5)), img("rounded", WHITE, 0.8, True), children=[
            big_card("StarterPack", True), big_card("NoAdPack", False), vip,
            obj("Buy", rect((0, 30), (300, 70), (0.5, 0)), img("pill", GREEN, 0.5, True), {"type": "Button"}, children=[
                obj("Price", fill(), label("", 32, WHITE, True, m_OutlineColor=[0, 0, 0, 0.2]))]),
            obj("Close", rect((-12, -12), (52, 52), (1, 1)), img("circle", "#e8edf5", None, True), {"type": "Button"}, children=[
                obj("Icon", rect((0, 0), (26, 26), (0.5, 0.5)), img("cross", NAVY))])])])


def purchase_sheet():
    comp = {"type": "PurchaseSheet", "m_LayerIndex": 12, "m_FadeInDuration": 0.15, "m_FadeOutDuration": 0.15,
            "m_BackButton": "./Sheet/Cancel", "m_ProductText": "./Sheet/Product", "m_PriceText": "./Sheet/Price",
            "m_BuyButton": "./Sheet/Buy", "m_CancelButton": "./Sheet/Cancel"}
    return obj("PurchaseSheet", {"type": "Canvas", "m_SortOrder": 65}, {"type": "UiRect"}, {"type": "HitTester"},
               {"type": "Fader"}, comp, children=[
        obj("Dim", fill(), img("", [0, 0, 0, 0.5], None, True)),
        # Its buttons stay clear of the advert banner at the bottom of the screen.
        obj("Sheet", rect((0, 0), (540, 380), (0.5, 0)), img("rounded", "#f4f6fa", 0.8, True), children=[
            obj("Heading", rect((0, -22), (480, 30)), label("Confirm your purchase", 22, GREY, True)),
            obj("Product", rect((0, -62), (480, 44)), label("", 32, NAVY, True)),
            obj("Price", rect((0, -112), (480, 44)), label("", 36, NAVY, True)),
            obj("Buy", rect((0, 146), (440, 68), (0.5, 0)), img("pill", "#1a73e8", 0.5, True), {"type": "Button"}, children=[
                obj("Text", fill(), label("Buy", 30, WHITE, True))]),
            obj("Cancel", rect((0, 72), (440, 60), (0.5, 0)), img("pill", "#dfe4ec", 0.5, True), {"type": "Button"}, children=[
                obj("Text", fill(), label("Cancel", 26, NAVY, True))])])])


def manager():
    packs = lambda *ids: list(ids)
    return {"name": "IAPManager", "components": [{
        "type": "IAPManager", "m_RVTicket": "RVTicket", "m_NoAdsPacks": packs("noads"),
        "m_StarterPacks": packs("starter_1", "starter_2", "starter_3"),
        "m_RVTicketsPacks": packs("tickets_1", "tickets_2", "tickets_3"),
        "m_MoneyPacks": packs("money_1", "money_2", "money_3", "money_4", "money_5"),
        "m_RVTicketsPackNoAds": "tickets_3_noads", "m_MoneyPacksNoAds": packs("money_4_noads", "money_5_noads"),
        "m_BonusPacks": packs("bonus_bag", "bonus_tool"), "m_DailyRewardData": "DailyReward",
        "m_SubscribePackData": "vip", "m_TimeBeforeEnablingShop": 1.5, "m_DelayToShowStarterPackPopUp": 1.0,
        "m_PrivacyPolicyUrl": "https://oxygen-outpost.example.org/privacy",
        "m_TermsOfUseUrl": "https://oxygen-outpost.example.org/terms"}]}


# The one-line objects this script writes, by how their lines start.
WRITTEN = ('  {"name": "IAPManager"', '    {"name": "ShopView"', '    {"name": "IAPPopUpView"', '    {"name": "PurchaseSheet"')


def main():
    text = SCENE.read_text()
    text = "\n".join(l for l in text.split("\n") if not l.startswith(WRITTEN))
    tag = lambda o: json.dumps(o, ensure_ascii=False)
    # The manager goes beside the bonus manager, the screens before the rating pop-up.
    anchor = '  {"name": "BonusManager"'
    i = text.index(anchor)
    text = text[:i] + "  " + tag(manager()) + ",\n" + text[i:]
    m = re.search(r'\n    \{\n     "name": "RatePopUpView"', text)
    views = "".join("\n    " + tag(v) + "," for v in (shop_view(), popup_view(), purchase_sheet()))
    text = text[:m.start()] + views + text[m.start():]
    SCENE.write_text(text)


if __name__ == "__main__":
    main()
