// Keeps the fakes library non-empty until the first fake lands.
