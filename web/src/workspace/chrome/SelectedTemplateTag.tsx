import type { SelectedTemplate } from "../../api/contracts/selectedTemplate";

function describe(template: SelectedTemplate): { text: string; tooltip: string } {
  switch (template.status) {
    case "recorded":
      return {
        text: template.name,
        tooltip: template.source === "request" ? "发送时选择的论文模板" : "根据该请求创建论文时保存的模板记录",
      };
    case "unrecorded":
      return { text: "模板名称未记录", tooltip: "这条消息选择过模板，但没有可靠的历史名称记录。" };
    case "unavailable":
      return { text: "模板信息暂不可用", tooltip: "历史模板信息暂时无法读取，消息内容仍可正常查看。" };
  }
}

export function SelectedTemplateTag({ template }: { template: SelectedTemplate | null }) {
  if (!template) return null;
  const { text, tooltip } = describe(template);
  return (
    <span className="selected-template-tag" role="note" aria-label="本轮所选论文模板" title={tooltip}>
      <span aria-hidden="true">▤</span> {text}
    </span>
  );
}
