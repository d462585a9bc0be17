/*
 * Opens a waiting window in an inner scope, checks its size, its two children and its label while
 * the form is alive, then checks that no window is left on top once the scope ends.
 */
#include "forms/wait_form.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include "forms/dialog_driver.h"

namespace zel {
namespace {

TEST(wait_form, shows_the_message_while_it_lives) {
  ZEL_REQUIRE_DISPLAY();
  Fl_Window* window = nullptr;
  {
    OFD_wait_form wait("checking 100% of a@b ...");
    window = wait.form();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->shown());
    EXPECT_EQ(testing::top_window(), window);
    EXPECT_STREQ(window->label(), "travail en cours ...");
    EXPECT_EQ(window->w(), 600);
    EXPECT_EQ(window->h(), 60);
    EXPECT_EQ(window->box(), FL_NO_BOX);
    ASSERT_EQ(window->children(), 2);

    Fl_Widget* back = window->child(0);
    EXPECT_EQ(back->box(), FL_UP_BOX);
    EXPECT_EQ(back->x(), 0);
    EXPECT_EQ(back->y(), 0);
    EXPECT_EQ(back->w(), 600);
    EXPECT_EQ(back->h(), 60);

    Fl_Widget* text = window->child(1);
    EXPECT_EQ(static_cast<void*>(text), static_cast<void*>(wait.text()));
    EXPECT_EQ(text->box(), FL_NO_BOX);
    EXPECT_EQ(text->x(), 10);
    EXPECT_EQ(text->y(), 10);
    EXPECT_EQ(text->w(), 580);
    EXPECT_EQ(text->h(), 40);
    // FLTK takes a single @ in a label as the start of a symbol, so it has to be doubled to show
    // as itself; the percent sign needs no such care.
    EXPECT_STREQ(text->label(), "checking 100% of a@@b ...");
    EXPECT_TRUE(text->align() & FL_ALIGN_INSIDE);
    EXPECT_EQ(text->labelsize(), FL_NORMAL_SIZE);
  }
  // The saved pointer is not used after the form's scope has ended; the driver is asked instead.
  EXPECT_EQ(testing::top_window(), nullptr) << "the waiting window must be hidden";
}

}  // namespace
}  // namespace zel
