/*
 * Gives the page classes derived from it a protected set of short calls that forward to one shared
 * MenuGui, so the pages work on the same panels, slides and session state. Calls that are static
 * here reach static members of MenuGui; the rest go through the reference given at construction,
 * so the menu has to outlive its pages.
 */
#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "menu/MenuGui.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zarnoth {

class MainMenuCamera;

// What every page of the menus takes from the menu controller it belongs to: its panels,
// its slides, its routines (run on the controller, so they end with the menu scene), the
// menu camera and the menu state of the session.
class MenuPage {
  public:
    using menuGUIType = MenuGui::menuGUIType;
    using OprationAnimalState = MenuGui::OprationAnimalState;
    using SellKeepState = MenuGui::SellKeepState;

    // A page stands for one part of one menu, and the reference member could not be pointed at
    // another menu by assignment anyway.
    MenuPage(const MenuPage&) = delete;
    MenuPage& operator=(const MenuPage&) = delete;

  protected:
    explicit MenuPage(MenuGui& menu) : menu_(menu) {}
    // Protected and not virtual: outside code can't delete a page through a MenuPage pointer, so
    // an owner has to hold the derived type.
    ~MenuPage() = default;

    static MenuState& state() { return MenuGui::state(); }
    static bool editingArmy() { return MenuGui::editingArmy(); }
    static bool somethingIsMoving() { return MenuGui::somethingIsMoving(); }
    static engine::RectTransform* RectOf(engine::GameObject* element) {
        return MenuGui::RectOf(element);
    }
    static void Select(engine::GameObject* element) { MenuGui::Select(element); }
    static engine::Routine CloseCurrentMenu() { return MenuGui::CloseCurrentMenu(); }
    static void HideAllPanels() { MenuGui::HideAllPanels(); }

    engine::GameObject* Panel(std::string_view path) const { return menu_.Panel(path); }
    // Hands the move back as a routine for the caller to run; StartSlide returns nothing to hold
    // on to.
    engine::Routine DoElementMove(engine::RectTransform* element, engine::Vector2 from,
                                  engine::Vector2 to, float seconds) {
        return menu_.DoElementMove(element, from, to, seconds);
    }
    engine::Routine DoElementMove(engine::RectTransform* element, engine::Vector2 to,
                                  float seconds) {
        return menu_.DoElementMove(element, to, seconds);
    }
    void StartSlide(engine::RectTransform* element, engine::Vector2 from, engine::Vector2 to,
                    float seconds) {
        menu_.StartSlide(element, from, to, seconds);
    }
    void StartSlide(engine::RectTransform* element, engine::Vector2 to, float seconds) {
        menu_.StartSlide(element, to, seconds);
    }
    void SlideX(std::string_view path, float from, float to, float seconds) {
        menu_.SlideX(path, from, to, seconds);
    }
    // The routine is moved on to the menu, so the caller gives it up.
    void StartCoroutine(engine::Routine routine) { menu_.StartCoroutine(std::move(routine)); }
    void OpenMainMenu() { menu_.OpenMainMenu(); }
    MainMenuCamera* camera() const { return menu_.camera(); }

    MenuGui& menu_;
};

}  // namespace zarnoth
