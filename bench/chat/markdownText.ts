/** A reply of `length` characters made by repeating one Markdown paragraph (cut mid-paragraph at the end). */
export function markdownOf(paragraph: string, length: number): string {
  let text = "";
  while (text.length < length) text += paragraph;
  return text.slice(0, length);
}
