/** The text with its first letter capitalised, as badges, tabs and titles show a stored word: "Draft". */
export function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}
