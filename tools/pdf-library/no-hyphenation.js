// Words are never split by hyphenation: lines break where the Unicode rules allow, as on screen.
export const syllables = (word) => [word];
