#pragma once

#include <GL/glew.h>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include "support/x_display.hpp"
#include <memory>

namespace tolm::test {

// A fixture with a current OpenGL 2.0 context (no window) and GLEW set up.
class gl_context_test : public ::testing::Test {
protected:
    void SetUp() override {
        hold_x_display();
        ASSERT_FALSE(HasFatalFailure());
        context = std::make_unique<sf::Context>(sf::ContextSettings(24, 8, 0, 2, 0), 64, 64);
        context->setActive(true);
        pin_gl_driver();
        ASSERT_EQ(glewInit(), GLEW_OK);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    std::unique_ptr<sf::Context> context;
};

} // namespace tolm::test
