import type { School } from "./types.js";

export const DEMO_USERNAME = "demo";
export const DEMO_PASSWORD = "demo-pass";
export const DEMO_PHONE = "13800000000";
export const DEMO_INVITE_CODE = "TESSDEMO";
export const DEMO_BALANCE = 100;
export const DEMO_CASH_WALLET = 36.5;

/** The code every SMS sign-in accepts on the stand-in, after a code was requested. */
export const SMS_TEST_CODE = "246810";

export const SCHOOLS: School[] = [
  { id: 1, name: "青岚医科大学" },
  { id: 2, name: "东澜大学医学院" },
  { id: 3, name: "南屿理工大学" },
  { id: 4, name: "北辰中医药大学" },
];

export const RECHARGE_AMOUNTS = [30, 100, 300, 1000];

export interface SkillItem {
  code: string;
  name: string;
  version: string;
  description: string;
  research_only: boolean;
  guidance_group: "research" | "writing" | null;
}

export const SKILLS: SkillItem[] = [
  {
    code: "literature-search",
    name: "文献检索",
    version: "1.4.0",
    description: "检索公开文献库并整理关键信息。",
    research_only: true,
    guidance_group: null,
  },
  {
    code: "stats-analysis",
    name: "统计分析",
    version: "2.1.0",
    description: "对上传的数据表做描述统计与假设检验。",
    research_only: true,
    guidance_group: null,
  },
  {
    code: "study-design",
    name: "研究设计指导",
    version: "1.0.2",
    description: "按研究类型给出设计要点与常见偏倚提示。",
    research_only: false,
    guidance_group: "research",
  },
  {
    code: "academic-writing",
    name: "学术写作指导",
    version: "1.2.0",
    description: "",
    research_only: false,
    guidance_group: "writing",
  },
];

export const PAPER_TEMPLATES = [
  {
    template_id: 1,
    name: "医学硕士学位论文（通用）",
    paper_type: "thesis",
    degree: "master",
    school_name: "本地示例大学",
    available_paper_types: ["thesis"],
    sections: [
      { id: "abstract", title: "摘要", required: true, order_index: 1 },
      { id: "introduction", title: "引言", required: true, order_index: 2 },
      { id: "methods", title: "材料与方法", required: true, order_index: 3 },
      { id: "results", title: "结果", required: true, order_index: 4 },
      { id: "discussion", title: "讨论", required: true, order_index: 5 },
      { id: "conclusion", title: "结论", required: false, order_index: 6 },
    ],
  },
  {
    template_id: 2,
    name: "临床研究论著",
    paper_type: "journal_article",
    degree: "none",
    school_name: "本地示例大学",
    available_paper_types: ["journal_article", "review"],
    sections: [
      { id: "abstract", title: "摘要", required: true, order_index: 7 },
      { id: "introduction", title: "前言", required: true, order_index: 8 },
      { id: "methods", title: "方法", required: true, order_index: 9 },
      { id: "results", title: "结果", required: true, order_index: 10 },
      { id: "discussion", title: "讨论", required: true, order_index: 11 },
    ],
  },
  {
    // Chapters the writer may not invent: template text, the author's own cases and publications, and
    // the bibliography the service compiles.
    template_id: 3,
    name: "医学博士学位论文（含本人成果）",
    paper_type: "thesis",
    degree: "doctor",
    school_name: "本地示例大学",
    available_paper_types: ["thesis"],
    sections: [
      { id: "statement", title: "独创性声明", required: true, order_index: 1, role: "template_text" },
      { id: "introduction", title: "引言", required: true, order_index: 2 },
      { id: "cases", title: "本院病例资料", required: true, order_index: 3, requires_user_material: true },
      { id: "discussion", title: "讨论", required: true, order_index: 4 },
      { id: "publications", title: "攻读学位期间发表成果", required: true, order_index: 5, role: "personal" },
      { id: "references", title: "参考文献", required: true, order_index: 6, role: "system" },
    ],
  },
];
