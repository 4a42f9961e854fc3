// A stored (uncompressed) ZIP archive, enough to stand for a Word package in tests.
export function zipBytes(names: string[]): Uint8Array {
  const encoder = new TextEncoder();
  const locals: number[] = [];
  const directory: number[] = [];
  const u16 = (out: number[], value: number) => out.push(value & 0xff, (value >> 8) & 0xff);
  const u32 = (out: number[], value: number) => {
    u16(out, value & 0xffff);
    u16(out, value >>> 16);
  };
  for (const name of names) {
    const nameBytes = encoder.encode(name);
    const offset = locals.length;
    u32(locals, 0x04034b50);
    for (const value of [20, 0, 0, 0, 0]) u16(locals, value);
    for (const value of [0, 0, 0]) u32(locals, value);
    u16(locals, nameBytes.length);
    u16(locals, 0);
    locals.push(...nameBytes);
    u32(directory, 0x02014b50);
    for (const value of [20, 20, 0, 0, 0, 0]) u16(directory, value);
    for (const value of [0, 0, 0]) u32(directory, value);
    for (const value of [nameBytes.length, 0, 0, 0, 0]) u16(directory, value);
    u32(directory, 0);
    u32(directory, offset);
    directory.push(...nameBytes);
  }
  const end: number[] = [];
  u32(end, 0x06054b50);
  for (const value of [0, 0, names.length, names.length]) u16(end, value);
  u32(end, directory.length);
  u32(end, locals.length);
  u16(end, 0);
  return new Uint8Array([...locals, ...directory, ...end]);
}

export const WORD_PARTS = ["[Content_Types].xml", "_rels/.rels", "word/document.xml"];
