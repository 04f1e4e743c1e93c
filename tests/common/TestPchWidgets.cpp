// Holds the precompiled headers of the widget tests.
