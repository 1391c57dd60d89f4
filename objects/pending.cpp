// The least objects and the inventory do until they are built: none are left.
