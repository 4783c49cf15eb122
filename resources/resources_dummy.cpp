// The library exists to carry the embedded resources.
