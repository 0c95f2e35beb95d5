"""What every content generator shares: scene-file building blocks, UI widgets, the
palette, the sound clips, the JSON writer and the checked-in sources they read."""
