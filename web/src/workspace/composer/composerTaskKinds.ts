export type ComposerTaskKindId = "research" | "image_generation" | "paper";

export interface ComposerTaskKind {
  id: ComposerTaskKindId;
  name: string;
  description: string;
}

export const composerTaskKinds: readonly ComposerTaskKind[] = Object.freeze([
  { id: "research", name: "医学研究", description: "查找证据、分析材料，完成研究与数据图表。" },
  { id: "image_generation", name: "科研插画", description: "生成机制插画、科研配图，或修改参考图片。" },
  { id: "paper", name: "论文写作", description: "选择模板或写作辅助，结合研究材料完成写作。" },
]);

/** Task kinds whose name and description hold the trimmed query as typed; all for a blank one. */
export function filterTaskKinds(query: string): ComposerTaskKind[] {
  const needle = query.trim();
  return composerTaskKinds.filter((kind) => `${kind.name} ${kind.description}`.includes(needle));
}
