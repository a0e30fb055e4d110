// Every menu, opened through its buttons, in every language at five screens (16:9, 4:3, 21:9,
// the 800x600 minimum and a smaller portrait one): no two controls overlap, none is cut off
// by the screen's edge, and every control's label, measured with the font the window draws,
// stays inside it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FontMetrics.h"
#include "MenuFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "localisation/Language.h"

namespace menu_test {
namespace {

using zarnoth::MenuGui;
using Type = MenuGui::menuGUIType;

struct ScreenSize {
    int width, height;
};
// The last is below the window's smallest size (a small screen): the menus shrink whole.
constexpr ScreenSize kScreens[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {800, 600}, {500, 700}};
constexpr float kSlack = 0.5f;

engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsUnder(const engine::GameObject* element, const engine::GameObject* root) {
    for (const engine::Transform* t = element->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// A control the player sees: its rectangle cut to the lists (masks) that hold it.
struct Control {
    engine::GameObject* element;
    engine::Rect rect;
};

// The controls and lists (a list is worked too: scrolled) shown under `root`.
std::vector<Control> VisibleControls(engine::GameObject& root) {
    std::vector<engine::GameObject*> shown;
    for (engine::Selectable* s : root.GetComponentsInChildren<engine::Selectable>())
        if (s->isActiveAndEnabled()) shown.push_back(s->gameObject());
    for (engine::ScrollRect* list : root.GetComponentsInChildren<engine::ScrollRect>())
        if (list->isActiveAndEnabled()) shown.push_back(list->gameObject());
    std::vector<Control> controls;
    for (engine::GameObject* element : shown) {
        auto* rect = element->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        engine::Rect visible = rect->worldRect();
        bool faded = false;
        for (const engine::Transform* t = element->transform()->parent(); t; t = t->parent()) {
            const engine::GameObject* up = t->gameObject();
            if (auto* group = up->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0)
                faded = true;
            if (auto* mask = up->GetComponent<engine::RectMask2D>(); mask && mask->enabled())
                if (auto* clip = up->GetComponent<engine::RectTransform>())
                    visible = Intersect(visible, clip->worldRect());
        }
        if (faded || visible.width <= kSlack || visible.height <= kSlack) continue;
        controls.push_back({element, visible});
    }
    return controls;
}

std::string Name(const engine::GameObject* element) {
    std::string path = element->name();
    for (const engine::Transform* t = element->transform()->parent(); t && t->parent();
         t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// One line per fault of the controls under `root` on the current screen.
std::vector<std::string> Faults(engine::GameObject& root) {
    std::vector<std::string> faults;
    const engine::Vector2 screen = engine::Canvas::screenSize();
    const engine::Rect whole{0, 0, screen.x, screen.y};
    const std::vector<Control> controls = VisibleControls(root);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        const engine::Rect on = Intersect(a.rect, whole);
        // A control parked wholly off the screen is put away; one partly off is cut off.
        if (on.width > kSlack && on.height > kSlack &&
            (on.width < a.rect.width - kSlack || on.height < a.rect.height - kSlack))
            faults.push_back(Name(a.element) + " is cut off by the screen's edge");
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            if (IsUnder(a.element, b.element) || IsUnder(b.element, a.element)) continue;
            const engine::Rect both = Intersect(a.rect, b.rect);
            if (both.width > kSlack && both.height > kSlack)
                faults.push_back(Name(a.element) + " overlaps " + Name(b.element));
        }
        FontMetricsPainter painter;
        painter.BeginFrame(screen);
        engine::UiDrawContext context;
        context.painter = &painter;
        context.screenHeight = screen.y;
        for (engine::Text* label : a.element->GetComponentsInChildren<engine::Text>()) {
            if (!label->isActiveAndEnabled()) continue;
            label->Draw(context);
        }
        // The painter's rectangles have their origin at the top-left.
        const engine::Rect box{a.rect.x, screen.y - a.rect.yMax(), a.rect.width, a.rect.height};
        for (const auto& command : painter.commands()) {
            if (command.kind != engine::RecordingPainter::Kind::Text) continue;
            const engine::Rect line = command.text.rect;
            if (line.xMin() < box.xMin() - kSlack || line.xMax() > box.xMax() + kSlack)
                faults.push_back(Name(a.element) + ": \"" + command.text.text +
                                 "\" is wider than its control");
        }
    }
    return faults;
}

class MenuFitTest : public MenuTest, public testing::WithParamInterface<int> {
  public:
    bool Open(const std::string& button, Type type) {
        if (!OpenMenu(button, type)) return false;
        Run(0.7f);
        return true;
    }
    bool Press(const std::string& button) {
        if (!Click(button)) return false;
        Run(0.5f);
        return true;
    }
    bool BackToMain() {
        if (MainMenuOpen()) return true;
        Menu().OpenMainMenu();
        return RunUntil([] { return MainMenuOpen(); }, 5) && (Run(0.5f), true);
    }
    // Lays the shown menus out for each screen in turn and reports what does not fit.
    void Check(const char* name, const char* path) {
        engine::GameObject* root = *path ? Ui(path) : zarnoth::CTools::canvas();
        ASSERT_TRUE(root) << name;
        for (const ScreenSize& size : kScreens) {
            engine::Canvas::SetScreenSize(size.width, size.height);
            runtime.ui->UpdateLayout();
            for (const std::string& fault : Faults(*root))
                ADD_FAILURE() << name << " at " << size.width << "x" << size.height << ": "
                              << fault;
        }
        engine::Canvas::SetScreenSize(1280, 720);
        runtime.ui->UpdateLayout();
    }
};

// A state of the menus, reached from the main menu through the player's clicks, and the
// part of the screen to check in it (the whole UI, or the question that covers it).
struct MenuState {
    const char* name;
    std::function<bool(MenuFitTest&)> open;
    const char* root = "";
};

TEST_P(MenuFitTest, EveryMenuFitsEveryScreenWithoutOverlaps) {
    ASSERT_TRUE(FontMetricsPainter::Available()) << "fonts-noto-cjk (scripts/setup) is missing";
    zarnoth::Language::currentlanguage(static_cast<zarnoth::LanguageType>(GetParam()));
    Run(0.5f);
    const MenuState states[] = {
        {"the main menu", [](MenuFitTest&) { return true; }},
        {"the buy question",
         [](MenuFitTest& t) { return t.Press("MenuGui/MainMenu/orderAnimal"); }},
        {"the quit question", [](MenuFitTest& t) { return t.Press("MenuGui/MainMenu/quit"); },
         "MenuGui/quitConfirm"},
        {"the progress sheet", [](MenuFitTest& t) { return t.Press("MenuGui/MainMenu/user"); },
         "Progresses"},
        {"single player",
         [](MenuFitTest& t) { return t.Open("MenuGui/MainMenu/b_sp", Type::singleplayerMenu); }},
        {"edit army",
         [](MenuFitTest& t) { return t.Open("MenuGui/MainMenu/editArmy", Type::editArmyMenu); }},
        {"experiments",
         [](MenuFitTest& t) {
             return t.Open("MenuGui/MainMenu/experiment", Type::experimentsMenu);
         }},
        {"sandbox",
         [](MenuFitTest& t) { return t.Open("MenuGui/MainMenu/b_sb", Type::sandboxMenu); }},
        {"the level maker",
         [](MenuFitTest& t) {
             return t.Open("MenuGui/MainMenu/b_sb", Type::sandboxMenu) &&
                    t.Press("MenuGui/Sandbox/add");
         },
         "MenuGui/Sandbox/CustomLevel"},
        {"multiplayer",
         [](MenuFitTest& t) { return t.Open("MenuGui/MainMenu/b_mp", Type::multiplayerMenu); }},
    };
    for (const MenuState& state : states) {
        ASSERT_TRUE(BackToMain()) << state.name;
        ASSERT_TRUE(state.open(*this)) << state.name;
        Check(state.name, state.root);
        if (Shown("MenuGui/quitConfirm")) Menu().CloseQuitQuestion();
        if (Shown("Progresses")) Menu().CloseProgressesMenu();
        if (Shown("MenuGui/boxConfirm")) Click("MenuGui/boxConfirm/no");
        if (Shown("MenuGui/Sandbox/CustomLevel")) Click("MenuGui/Sandbox/CustomLevel/Maker/close");
        Run(0.5f);
    }
}

std::string LanguageName(const testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"english", "italian",  "spanish",
                                        "chinese", "japanese", "russian"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuFitTest, testing::Range(0, zarnoth::languageTypeCount),
                         LanguageName);

}  // namespace
}  // namespace menu_test
