// Decodes, parses and checks conversation reads off the page's main thread: a long conversation's answer
// is megabytes of JSON, and the page must keep answering while it is read.
import { READY, answersOf, type DecodeRequest } from "./conversationDecoding";

const held = new Map<number, Uint8Array>();

self.addEventListener("message", (event: MessageEvent<DecodeRequest>) => {
  for (const answer of answersOf(event.data, held)) self.postMessage(answer);
});

self.postMessage(READY);
