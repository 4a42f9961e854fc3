// Whether bytes are a Word package: a ZIP archive holding the parts every .docx has. The shell's
// Word command checks the same three parts before it opens a copy.

const REQUIRED_PARTS = ["[Content_Types].xml", "_rels/.rels", "word/document.xml"];
const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
// The end record is 22 bytes plus a comment of at most 65,535.
const END_SEARCH = 22 + 0xffff;

/** Answers null for a Word package, or what is wrong with the bytes (for the message's detail). */
export function wordPackageProblem(bytes: Uint8Array): string | null {
  if (bytes.length === 0) return "下载的内容为空";
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - END_SEARCH); at -= 1) {
    if (view.getUint32(at, true) === END_OF_DIRECTORY) {
      end = at;
      break;
    }
  }
  if (end < 0) return "下载的内容不是 Word 文档";
  const entries = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const found = new Set<string>();
  const decoder = new TextDecoder();
  for (let i = 0; i < entries; i += 1) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== DIRECTORY_ENTRY) return "Word 文档的压缩包已损坏";
    const method = view.getUint16(at + 10, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    if (at + 46 + nameLength > bytes.length) return "Word 文档的压缩包已损坏";
    const name = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    if (REQUIRED_PARTS.includes(name)) {
      const readable = (method === 0 || method === 8) && local + 30 <= bytes.length;
      if (!readable || view.getUint32(local, true) !== LOCAL_HEADER) return `Word 文档中的 ${name} 无法读取`;
      found.add(name);
    }
    at += 46 + nameLength + extraLength + commentLength;
  }
  const missing = REQUIRED_PARTS.find((part) => !found.has(part));
  return missing ? `下载的内容不是 Word 文档（缺少 ${missing}）` : null;
}
